// The shopping list of the Stock window, as a CSV file and as a one-page PDF made with Qt's own writer.
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "admin/stock.h"
#include "ui/window.h"

namespace {

// A dash marks an absent number; a stored zero still prints as "0", so the two stay distinct.
std::string optional_cell(const std::optional<std::int64_t>& number) {
    return number ? std::to_string(*number) : std::string("-");
}

}  // namespace

std::vector<std::string> get_stock_cells(const StockLine& line) {
    return {std::to_string(line.identifier), line.name,
            std::to_string(line.stock),      optional_cell(line.reorder_level),
            optional_cell(line.restock_to),  optional_cell(line.to_buy)};
}

std::vector<StockLine> get_shopping_list(const std::vector<StockLine>& lines) {
    std::vector<StockLine> list;
    // Relies on the low flag already set in each line, and copy_if keeps the incoming order.
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(list),
                 [](const StockLine& line) { return line.low; });
    return list;
}

void write_shopping_list_csv(const std::vector<StockLine>& list, const CsvOutput& output) {
    CsvWriter writer(output);
    writer.field("Item");
    writer.field("To Buy");
    writer.end_line();
    for (const StockLine& line : list) {
        // The predicate answers true for every name; To Buy, built here from a number or a dash,
        // goes without one.
        writer.field(line.name, [] { return true; });
        writer.field(optional_cell(line.to_buy));
        writer.end_line();
    }
    writer.finish();
}

QByteArray make_shopping_list_pdf(const std::vector<StockLine>& list, const std::string& date) {
    // The block makes the painter, the writer and the buffer, which writes into bytes, go away in
    // that order before bytes is returned.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Shopping List"));
        writer.setCreator(ui::to_qstring("Tuckbook " + get_version()));
        writer.setResolution(300);
        // The margins are in points, QPageLayout's default unit: 18 points is a quarter inch, or
        // 75 dots at 300 per inch.
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18)));
        QPainter painter(&writer);
        const QRect page = painter.viewport();
        // Fonts in points, as on paper, whatever the writer's resolution.
        const auto font = [](double points, bool bold) {
            QFont chosen = ui::qt_font({.family = "Roboto", .points = 12, .bold = bold});
            // Set again here because row sizes can be fractions of a point.
            chosen.setPointSizeF(points);
            return chosen;
        };
        // Whole-number division: 300 / 72 gives 4, so the 30-point heading is 120 dots high.
        const int dots_per_point = writer.resolution() / 72;
        int top = 0;
        painter.setFont(font(20, true));
        const int heading_height = 30 * dots_per_point;
        painter.drawText(QRect(0, top, page.width(), heading_height), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("SHOPPING LIST"));
        top += heading_height;
        painter.setFont(font(11, false));
        const int date_height = 18 * dots_per_point;
        painter.drawText(QRect(0, top, page.width(), date_height), Qt::AlignLeft | Qt::AlignVCenter,
                         ui::to_qstring(date));
        top += date_height + 10 * dots_per_point;

        // The rows share what is left of the page, at most 24 points each, so that the list stays one page.
        const int rows = static_cast<int>(list.size()) + 1;
        // With about 3126 dots left, up to 32 rows, heading included, get the full 96; 51 rows get
        // 61 each.
        const int row_height = std::min(24 * dots_per_point, (page.height() - top) / std::max(rows, 1));
        // Text is half the row height: 96 dots give 12 points, 61 give about 7.6, and it stops
        // shrinking at 4.
        const double points = std::clamp(row_height / static_cast<double>(dots_per_point) * 0.5, 4.0, 12.0);
        // The box column follows the row height, so shorter rows leave more width for names.
        const int box_column = row_height * 2;
        const int buy_column = page.width() / 5;
        const int item_column = page.width() - buy_column - box_column;
        // Draws at top and then moves it down a row, so calls must come in printed order.
        const auto draw_row = [&](const QString& item, const QString& to_buy, bool heading) {
            painter.setFont(font(points, heading));
            const int inset = row_height / 5;
            painter.drawText(QRect(inset, top, item_column - inset, row_height),
                             Qt::AlignLeft | Qt::AlignVCenter, item);
            painter.drawText(QRect(item_column, top, buy_column, row_height), Qt::AlignCenter, to_buy);
            if (!heading) {
                // A 96-dot row gets a 57-dot box, centred in its column and row.
                const int side = row_height * 3 / 5;
                painter.drawRect(QRect(item_column + buy_column + (box_column - side) / 2,
                                       top + (row_height - side) / 2, side, side));
            }
            top += row_height;
            painter.drawLine(0, top, page.width(), top);
        };
        // At least 1, since Qt treats a zero-width pen as cosmetic; here it is 2 dots.
        painter.setPen(QPen(Qt::black, std::max(1, dots_per_point / 2)));
        draw_row(QStringLiteral("Item"), QStringLiteral("To Buy"), true);
        for (const StockLine& line : list) {
            draw_row(ui::to_qstring(line.name), ui::to_qstring(optional_cell(line.to_buy)), false);
        }
        // Ending the painter completes the PDF while the writer and buffer still exist.
        painter.end();
    }
    return bytes;
}
