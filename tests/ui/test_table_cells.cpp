// A column N characters wide shows N characters of the table's monospaced font: the text of a cell takes
// the whole cell, not the cell less the style's margins.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/window.h"

namespace {

constexpr ui::Key key_table{"-TABLE_ROWS-"};
constexpr ui::Key key_text_name{"-TEXT_NAME-"};

// The first cell of a one-column table `width` characters wide showing `text`, as drawn.
QImage first_cell(const std::string& text, int width) {
    ui::Window window("Cells", std::nullopt,
                      {{ui::table({.key = key_table,
                                   .headings = {"Price"},
                                   .column_widths = {width},
                                   .visible_rows = 2,
                                   .font_points = 12})}});
    window.set_table_rows(key_table, {{text}, {"-"}});
    auto* view = qobject_cast<QTableView*>(window.widget(key_table));
    const QRect cell = view->visualRect(view->model()->index(0, 0));
    return view->viewport()->grab(cell).toImage();
}

// The smallest part of a cell that holds every pixel not of the cell's background, which its corner shows.
QImage ink(const QImage& cell) {
    const QRgb background = cell.pixel(0, 0);
    std::optional<QRect> bounds;
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            if (cell.pixel(x, y) != background) {
                bounds = bounds ? bounds->united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
            }
        }
    }
    return bounds ? cell.copy(*bounds) : QImage();
}

TEST(TableCells, AColumnOfNCharactersShowsNCharactersAndCutsOnlyLongerTexts) {
    struct Case {
        std::string text;
        int width;
        bool whole;  // drawn as in a column two characters wider
    };
    const std::vector<Case> cases = {
        {"$1,250.50", 9, true},          // the Price column's longest price
        {"9223372036854775", 16, true},  // a 16-digit stock in 16 characters
        {"A", 1, true},
        {"$12,250.50", 9, false},  // one character too many is still cut
        {"12345678901234567", 16, false},
    };
    for (const Case& item : cases) {
        const QImage narrow = ink(first_cell(item.text, item.width));
        const QImage wide = ink(first_cell(item.text, item.width + 2));
        ASSERT_FALSE(wide.isNull()) << item.text;
        EXPECT_EQ(narrow == wide, item.whole) << item.text << " in " << item.width << " characters";
    }
}

// A cell of a three-row table showing `text` in every row, as drawn, by its row.
QImage cell_of_row(const std::string& text, int row) {
    ui::Window window("Rows", std::nullopt,
                      {{ui::table({.key = key_table,
                                   .headings = {"Name"},
                                   .column_widths = {12},
                                   .visible_rows = 3,
                                   .font_points = 8})}});
    window.set_table_rows(key_table, {{text}, {text}, {text}});
    auto* view = qobject_cast<QTableView*>(window.widget(key_table));
    return view->viewport()->grab(view->visualRect(view->model()->index(row, 0))).toImage();
}

// The lightest and the darkest of the pixels that are not the cell's background.
std::pair<int, int> ink_lightness(const QImage& cell) {
    const QRgb background = cell.pixel(0, 0);
    int lightest = -1;
    int darkest = 256;
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            if (cell.pixel(x, y) != background) {
                const int lightness = QColor(cell.pixel(x, y)).lightness();
                lightest = std::max(lightest, lightness);
                darkest = std::min(darkest, lightness);
            }
        }
    }
    return {lightest, darkest};
}

}  // namespace

TEST(TableCells, EverySecondRowIsWhiteOnItsStripeAndTheOthersBlack) {
    for (const int row : {0, 1, 2}) {
        const QImage cell = cell_of_row("MMMM", row);
        const bool striped = row % 2 == 1;
        EXPECT_EQ(QColor(cell.pixel(0, 0)) == QColor(ui::colour_stripe), striped) << "row " << row;
        const auto [lightest, darkest] = ink_lightness(cell);
        ASSERT_GE(lightest, 0) << "row " << row << " drawn blank";
        if (striped) {
            EXPECT_GE(lightest, 245) << "the text of the striped row " << row << " is not white";
        } else {
            EXPECT_LE(darkest, 10) << "the text of row " << row << " is not black";
        }
    }
}

// The program's fonts have no Chinese, Japanese or Korean characters: the system's fallback font draws
// them, in a cell and in a display field alike, not as blanks or as the boxes of missing characters.
TEST(TableCells, NamesInChineseJapaneseOrKoreanAreDrawn) {
    const auto display_showing = [](const QString& text) {
        ui::Window window("Display", std::nullopt,
                          {{ui::display({.key = key_text_name, .width_characters = 12})}});
        window.set_text(key_text_name, text.toStdString());
        return window.widget(key_text_name)->grab().toImage();
    };
    const QString blank = QString();
    for (const QString& name :
         {QStringLiteral("王小明"), QStringLiteral("山田花子"), QStringLiteral("김민준")}) {
        // As many characters that no font has, drawn as whatever a missing character is drawn as.
        const QString missing(name.size(), QChar(0xE000));
        const QImage cell = first_cell(name.toStdString(), 12);
        EXPECT_FALSE(ink(cell).isNull()) << name.toStdString() << " is drawn blank in a table cell";
        EXPECT_NE(cell, first_cell(missing.toStdString(), 12)) << name.toStdString() << " in a table cell";
        const QImage display = display_showing(name);
        EXPECT_NE(display, display_showing(blank)) << name.toStdString() << " is drawn blank in a display";
        EXPECT_NE(display, display_showing(missing)) << name.toStdString() << " in a display";
    }
}
