// Every table window makes its cells when the view asks for them: read back through the table's model,
// they are the texts the rows formatted whole give, for values of every kind a column shows.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "../store/store_fixture.h"
#include "admin/items.h"
#include "admin/users.h"
#include "books/history.h"
#include "data/data.h"
#include "store/table_cells.h"
#include "testing/test_driver.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

using Cells = std::vector<std::vector<std::string>>;

// Values of every kind the columns show: amounts over a thousand and below zero, a missing barcode, a locked
// user without the log-out question, and a History row without a user or amounts.
void fill_every_table() {
    init_storage();
    store_fixture::add_user(-4.5, 0);
    append_users("Bo", "Ng", "bo", "secret");
    set_value_table("Users", "Username", Value{std::string("bo")}, "Locked", Value{std::int64_t{1}});
    set_value_table("Users", "Username", Value{std::string("bo")}, "Balance", Value{1234567.891});
    store_fixture::add_items({{.id = 3, .name = "Cake", .price = 1234.5, .stock = 0, .profit = -0.25},
                              {.id = 12, .name = "Gum", .price = 0.05, .stock = 7, .barcode = "0042"}});
    append_history({.user = "Ann Lee (ann)",
                    .mode = "User",
                    .action = "Purchase",
                    .description = "2 x \"Cake\" for $1,234.50 each",
                    .total = 2469.0,
                    .balance_old = 10.0,
                    .balance_new = -2459.0,
                    .stock_old = 2,
                    .stock_new = 0,
                    .profit = -0.5});
    append_history({.mode = "Admin", .action = "Event", .description = "Spoiled milk"});
}

// The History texts as the rows formatted whole give them, the ID left out.
Cells history_formatted_whole() {
    Cells cells;
    for (Row& row : format_history_admin(get_data_table("History"))) {
        std::vector<std::string>& texts = cells.emplace_back();
        for (std::size_t column = 0; column + 1 < row.size(); ++column) {
            if (const auto* number = std::get_if<std::int64_t>(&row[column])) {
                texts.push_back(std::to_string(*number));
            } else if (const auto* text = std::get_if<std::string>(&row[column])) {
                texts.push_back(*text);
            } else {
                texts.push_back(get_marker_empty());
            }
        }
    }
    return cells;
}

struct TableWindow {
    std::string name;
    std::function<void()> open;
    ui::Key table;
    std::function<Cells()> formatted_whole;
    Script leave;
};

}  // namespace

TEST(TableCells, EveryTableWindowShowsTheTextsOfItsRowsFormattedWhole) {
    const std::vector<TableWindow> windows{
        {"Store",
         [] { window_store("ann", Mode::user); },
         keys::store::table,
         [] { return get_store_cells(clean_items_store(get_data_items())); },
         {press(Qt::Key_Escape)}},
        {"Items",
         [] { window_items(); },
         keys::items::table,
         [] {
             return get_table_cells(format_items_admin(clean_items(get_data_items())),
                                    table_layout::items.shown_count());
         },
         {press(Qt::Key_Escape)}},
        {"Users",
         [] { window_users(); },
         keys::users::table,
         [] { return get_table_cells(format_users_admin(clean_users(get_data_table("Users")))); },
         {press(Qt::Key_Escape)}},
        {"History",
         [] { window_history(); },
         keys::history::table,
         history_formatted_whole,
         {press(Qt::Key_Escape)}},
    };
    fill_every_table();
    for (const TableWindow& window : windows) {
        SCOPED_TRACE(window.name);
        const Cells expected = window.formatted_whole();
        ASSERT_FALSE(expected.empty());
        Script script{check("the cells read through the model",
                            [&](ui::Window& shown) { EXPECT_EQ(shown.table_rows(window.table), expected); })};
        script.insert(script.end(), window.leave.begin(), window.leave.end());
        run_script(window.open, script);
    }
}
