// Save's table moves shared by the Users and Items windows: the highlighted row brought to the top, the
// Value field handed back, and the refresh that shows the saved row again.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <string>
#include <vector>

#include "ui/table_save.h"
#include "ui/table_search.h"
#include "ui/window.h"

namespace {

constexpr ui::Key key_search{"-INPUT_SEARCH-"};
constexpr ui::Key key_value{"-INPUT_VALUE-"};
constexpr ui::Key key_table{"-TABLE_ITEMS-"};
constexpr ui::Key key_key_typed_meanwhile{"-KEY_TYPED_MEANWHILE-"};

// Twenty rows "Row 0" to "Row 19" in a table that shows five at a time.
struct SavedTable : testing::Test {
    ui::Window window{
        "Saved",
        ui::Size{600, 500},
        {{ui::input({.key = key_search, .width_characters = 10, .events = true})},
         {ui::input({.key = key_value, .width_characters = 10})},
         {ui::table({.key = key_table, .headings = {"Name"}, .column_widths = {10}, .visible_rows = 5})}}};
    ui::TableSearch search{key_table};
    std::vector<std::vector<std::string>> rows;

    void SetUp() override {
        for (int row = 0; row < 20; ++row) {
            rows.push_back({"Row " + std::to_string(row)});
        }
        window.read();  // shown
        search.set_rows(window, rows);
    }
    // Rows whose name holds the text.
    std::function<bool(std::size_t)> holding(const std::string& text) {
        return [this, text](std::size_t row) { return rows[row][0].find(text) != std::string::npos; };
    }
};

}  // namespace

TEST_F(SavedTable, TheSavedRowIsHighlightedAtTheTopAmongTheRowsThatStillMatch) {
    window.set_text(key_search, "1");
    search.filter(window, holding("1"));  // Row 1 and Row 10 to Row 19: eleven rows
    window.push_event(key_key_typed_meanwhile);

    EXPECT_FALSE(ui::show_saved_row(window, search, key_search, 12, holding("1")));
    EXPECT_EQ(window.text_of(key_search), "1");
    EXPECT_EQ(search.shown().size(), 11U);
    EXPECT_EQ(window.selected_rows(key_table), std::vector<int>{3});
    EXPECT_EQ(window.table_top_row(key_table), 3);
    EXPECT_EQ(window.read_without_waiting(), ui::no_event);  // the refresh never acts as a change later

    // The last rows stay as far down as the list allows.
    EXPECT_FALSE(ui::show_saved_row(window, search, key_search, 19, holding("1")));
    EXPECT_EQ(window.selected_rows(key_table), std::vector<int>{10});
    EXPECT_EQ(window.table_top_row(key_table), 11 - 5);
}

TEST_F(SavedTable, ASavedRowThatNoLongerMatchesClearsTheSearchAndStaysInSight) {
    window.set_text(key_search, "Row 1");
    search.filter(window, holding("Row 1"));
    rows[4] = {"Renamed"};  // the saved row, read again under its new name
    search.set_rows(window, rows);

    EXPECT_TRUE(ui::show_saved_row(window, search, key_search, 4, holding("Row 1")));
    EXPECT_EQ(window.text_of(key_search), "");
    EXPECT_EQ(search.shown().size(), 20U);
    EXPECT_EQ(window.selected_rows(key_table), std::vector<int>{4});
    EXPECT_EQ(window.table_top_row(key_table), 4);
}

TEST_F(SavedTable, TheHighlightedRowGoesToTheTopAndTheValueFieldIsHandedBack) {
    ui::scroll_highlight_to_top(window, search);  // nothing highlighted: nothing moves
    EXPECT_EQ(window.table_top_row(key_table), 0);
    search.highlight(window, 8);
    ui::scroll_highlight_to_top(window, search);
    EXPECT_EQ(window.table_top_row(key_table), 8);

    auto* value = qobject_cast<QLineEdit*>(window.widget(key_value));
    window.set_text(key_value, "Row 8");
    ui::focus_saved_value(window, key_value, true);
    EXPECT_EQ(value->selectedText(), "Row 8");
    ui::focus_saved_value(window, key_value, false);
    EXPECT_EQ(value->selectedText(), "");
    EXPECT_EQ(window.focused_key(), key_value);
}
