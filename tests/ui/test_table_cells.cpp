// A column N characters wide shows N characters of the table's monospaced font: the text of a cell takes
// the whole cell, not the cell less the style's margins.
#include <gtest/gtest.h>

#include <QImage>
#include <QTableView>
#include <optional>
#include <string>
#include <vector>

#include "ui/window.h"

namespace {

constexpr const char* key_table = "-TABLE_ROWS-";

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

}  // namespace
