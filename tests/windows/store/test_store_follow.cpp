// The Store, Items and Users windows read again when another counter changed the books (another writer
// writes the file here; the server's notifications are the data store's and the two-counter script's):
// what they show follows the books, and what the user typed, chose and scrolled to stays.
#include <gtest/gtest.h>

#include "admin/items.h"
#include "admin/users.h"
#include "data/operations_admin.h"
#include "store_fixture.h"
#include "ui/outside_changes.h"
#include "windows/admin/items_fixture.h"
#include "windows/admin/users_fixture.h"

using namespace ui::testing;

namespace {

// Another counter writes, and the books tell the open windows.
Step another_counter(const std::string& description, std::function<void()> writes) {
    return act("another counter: " + description, [writes = std::move(writes)](ui::Window& window) {
        // The writes come first, so that whatever the window reads again because of the mark
        // already finds them. Both calls run when the script reaches the step, not when the step
        // is built.
        writes();
        window.mark_outside_change();
    });
}

}  // namespace

// Follows one Store window through three outside changes: one that touches the rows the search
// lists, the deletion of the selected item, and a new stock while the table is scrolled down.
// Between them the checks ask for new data with the search text, the scroll position and the
// selection kept, the selection only for as long as its item exists.
TEST(StoreFollows, TheItemsAndTheBalanceWithTheSearchAndTheSelectionKept) {
    using namespace store_fixture;
    init_storage();
    // The 0 turns off the log-out question, so the last Escape closes the window without a popup
    // to answer.
    add_user(5.0, 0);
    std::vector<Item> items{{.id = 1, .name = "Potato Chips", .price = 1.25}, {.id = 2, .name = "Cola"}};
    // The fillers bring the table to 30 rows, enough to scroll through later.
    for (std::int64_t id = 3; id <= 30; ++id) {
        items.push_back({.id = id, .name = "Filler " + std::to_string(id)});
    }
    add_items(items);
    run_script(
        [] { return window_store("ann", Mode::user); },
        {
            type(search, "cola"),
            expect_text(selection, " Cola "),
            expect_sounds({"pop", "click"}),
            another_counter("a price, a balance and a new item that the search finds",
                            [] {
                                // Item 2 is the selected one, the balance drops below zero and so
                                // must turn red, and item 31 matches the typed search, so it has
                                // to join the filtered rows while row 0 stays selected.
                                set_item_property(2, ItemProperty::price, 2.5);
                                set_user_balance("ann", -1.0);
                                add_items({{.id = 31, .name = "Cola Zero"}});
                            }),
            expect_table_rows(table, {{"2", "Cola", "$2.50", "10"}, {"31", "Cola Zero", "$1.00", "10"}}),
            expect_selected(0),
            expect_text(selection, " Cola "),
            expect_text(search, "cola"),
            expect_text(money, "-$1.00"),
            expect_colour(money, ui::colour_red),
            expect_sounds({}),
            another_counter("the selected item deleted", [] { delete_item(2); }),
            expect_table_rows(table, {{"31", "Cola Zero", "$1.00", "10"}}),
            expect_selected(std::nullopt),
            expect_text(selection, "None"),
            expect_colour(selection, ui::colour_grey28),
            act("empty the search",
                [](ui::Window& window) {
                    auto* line = qobject_cast<QLineEdit*>(window.widget(search));
                    // One Backspace on the selected text empties the search, and the table lists
                    // everything again: the 30 items of the start, plus item 31, less item 2, are
                    // 30 rows. Scrolling to 12/30 then puts row 12 at the top.
                    line->selectAll();
                    QTest::keyClick(line, Qt::Key_Backspace);
                }),
            act("scroll down", [](ui::Window& window) { window.scroll_table_to_fraction(table, 12.0 / 30); }),
            expect_rows(30, 12),
            another_counter("a stock", [] { set_item_property(20, ItemProperty::stock, std::int64_t{3}); }),
            expect_rows(30, 12),
            check("the new stock shown",
                  [](ui::Window& window) {
                      // With item 2 deleted, an item from ID 3 up stands at the row of its ID less
                      // two, so item 20 is row 18. Column 3 is the stock, after the ID, name and
                      // price.
                      if (cell(window, 18, 3) != "3") {
                          throw ScriptFailure("the stock shown is " + cell(window, 18, 3));
                      }
                  }),
            press(Qt::Key_Escape),
        });
}

TEST(ItemsFollow, TheItemsWithAValueBeingTypedKept) {
    using namespace items_fixture;
    init_items_table();
    run_script(
        [] { return window_items(); },
        {
            click_row(table, 1),
            pick(property, "Price"),
            expect_text(value, "$1.00"),
            another_counter("a price", [] { set_item_property(2, ItemProperty::price, 1.5); }),
            expect_text(value, "$1.50"),  // filled by the window: it follows the books
            expect_selected(1),
            retype(value, "3"),
            another_counter("a name", [] { set_item_property(2, ItemProperty::name, std::string("Cola")); }),
            expect_text(value, "3"),  // typed: it stays
            expect_text(selection, "Cola"),
            expect_selected(1),
            another_counter("the selected item deleted", [] { delete_item(2); }),
            expect_text(selection, "None"),
            expect_selected(std::nullopt),
            press(Qt::Key_Escape),
        });
}

TEST(UsersFollow, ABalanceAndALockWithTheSearchKept) {
    using namespace users_fixture;
    // Bob gives the search something to leave out: if the refresh dropped the search,
    // expect_usernames would see him too.
    add_users({{"Ann", "Lee", "ann", 5.0}, {"Bob", "Roe", "bob", 1.0}});
    run_script([] { return window_users(); },
               {
                   type(search, "ann"),
                   pick(property, "Locked"),
                   expect_text(value_combo, "False"),
                   another_counter("a lock and a payment",
                                   [] {
                                       // The lock is stored as a whole number and shown as a word,
                                       // so 1 must turn the value box from False to True.
                                       set_user_property("ann", UserProperty::locked, std::int64_t{1});
                                       // The payment is added to the stored $5.00, which makes the
                                       // $7.00 checked below.
                                       record_payment("ann", 2.0);
                                   }),
                   expect_usernames({"ann"}),
                   expect_highlighted({0}),
                   expect_text(value_combo, "True"),
                   check("the new balance shown",
                         [](ui::Window& window) {
                             if (cell(window, 0, static_cast<int>(user_balance)) != "$7.00") {
                                 throw ScriptFailure("the balance shown is " +
                                                     cell(window, 0, static_cast<int>(user_balance)));
                             }
                         }),
                   press(Qt::Key_Escape),
               });
}
