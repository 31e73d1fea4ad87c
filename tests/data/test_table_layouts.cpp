#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/table_layouts.h"

namespace {

struct Layout {
    std::string_view table;
    std::span<const LayoutColumn> columns;
    std::vector<std::string> headings;
    std::vector<int> widths;
};

template <std::size_t Count>
Layout layout_of(const TableLayout<Count>& layout) {
    return {layout.table, layout.columns, layout.headings(), layout.widths()};
}

struct LayoutCase {
    const char* name;
    Layout layout;
    std::vector<std::string> headings;
    std::vector<int> widths;
    std::vector<std::string> hidden{};  // kept in the row for the window, after the shown columns
};

}  // namespace

// The tables keep the headings and widths they have always had, and every column they hold is a column of
// their database table.
TEST(TableLayouts, TheTablesShowTheirColumnsUnderTheirHeadings) {
    const std::vector<LayoutCase> cases{
        {.name = "Items",
         .layout = layout_of(table_layout::items),
         .headings = {"ID", "Name", "Price", "Profit", "Stock", "Barcode"},
         .widths = {9, 42, 9, 9, 9, 27},
         .hidden = {"Reorder Level", "Restock To"}},
        {.name = "Users",
         .layout = layout_of(table_layout::users),
         .headings = {"First Name", "Last Name", "Username", "Locked", "Ask Log Out", "Search Mode",
                      "Balance"},
         .widths = {20, 20, 19, 16, 16, 16, 16}},
        {.name = "Store",
         .layout = layout_of(table_layout::store),
         .headings = {"ID", "Name", "Price", "Stock"},
         .widths = {9, 40, 9, 9}},
        {.name = "History",
         .layout = layout_of(table_layout::history),
         .headings = {"Date", "Time", "User", "Mode", "Action", "Description", "Total", "Old Balance",
                      "New Balance", "Old Stock", "New Stock", "Profit"},
         .widths = {12, 12, 49, 12, 20, 49, 12, 14, 14, 12, 12, 12},
         .hidden = {"ID"}},
    };
    for (const LayoutCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.layout.headings, test.headings);
        EXPECT_EQ(test.layout.widths, test.widths);
        const TableSchema& schema = find_table_schema(test.layout.table);
        std::vector<std::string> hidden;
        for (const LayoutColumn& column : test.layout.columns) {
            EXPECT_NO_THROW(check_column_name(schema, column.name)) << column.name;
            if (column.shown == Shown::hidden) {
                hidden.emplace_back(column.name);
            }
        }
        EXPECT_EQ(hidden, test.hidden);
        EXPECT_EQ(test.layout.columns.size(), test.headings.size() + test.hidden.size());
    }
    // The Users table never holds the password hash, and the Items and Store tables never the picture.
    EXPECT_THROW(static_cast<void>(table_layout::users.position("Password")), std::invalid_argument);
    EXPECT_THROW(static_cast<void>(table_layout::items.position("Image")), std::invalid_argument);
    EXPECT_THROW(static_cast<void>(table_layout::store.position("Image")), std::invalid_argument);
}

// A name asked at run time that the layout or the schema does not hold is refused, not read as position 0.
TEST(TableLayouts, UnknownNamesAreRefused) {
    const std::string typed = "Pricee";
    EXPECT_THROW(static_cast<void>(table_layout::items.position(typed)), std::invalid_argument);
    EXPECT_THROW(static_cast<void>(schema_position("Items", typed)), std::invalid_argument);
    EXPECT_THROW(static_cast<void>(schema_position("Item", "Price")), std::invalid_argument);
    EXPECT_EQ(schema_position("Items", "Stock"), 4U);
    EXPECT_EQ(table_layout::store.position("Stock"), 3U);

    constexpr TableLayout<2> repeated{"Items", {{{"ID", "ID", 4, Shown::as_stored}, {"ID", "ID", 4}}}};
    constexpr TableLayout<2> hidden_first{"Items", {{{"ID", "ID", 0, Shown::hidden}, {"Name", "Name", 9}}}};
    static_assert(!repeated.is_sound() && !hidden_first.is_sound());
}
