// What the Items window leaves in the journal, driven as a person would: a property set, an item deleted
// with its stock, an item added, each one whole entry under "Admin".
#include <gtest/gtest.h>

#include "data/journal.h"
#include "items_fixture.h"

using namespace ui::testing;
using namespace items_fixture;

TEST(WindowItemsJournal, EachConfirmedChangeIsOneEntry) {
    init_items_table();
    // The steps depend on their order. The price is set first, while Potato Chips is selected, and
    // the deletion relies on that selection surviving. Deleting ID 1 before adding makes 1 the
    // lowest free ID, so the new item reuses it.
    run_script(window_items,
               {click_row(table, 0),
                expect_text(selection, "Potato Chips"),
                pick(property, "Price"),
                retype(value, "1.50"),
                press(Qt::Key_Return),
                expect_popup("Confirm Item Property", "Set the selected item's price to $1.50?"),
                press(Qt::Key_Escape),  // cancelled: nothing
                retype(value, "1.50"),
                press(Qt::Key_Return),
                expect_popup("Confirm Item Property", "Set the selected item's price to $1.50?"),
                press(Qt::Key_Return),
                expect_popup("Item Property Set", "The selected item's price has been set to $1.50."),
                press(Qt::Key_Return),
                click(keys::items::delete_item),
                expect_popup("Confirm Delete Item", "Delete the selected item?"),
                press(Qt::Key_Return),
                expect_popup("Item Deleted", "The selected item has been deleted."),
                press(Qt::Key_Return),
                click(keys::items::new_item),
                expect_popup("Confirm Add Item", "Add a new item?"),
                press(Qt::Key_Return),
                expect_popup("Item Added", "A new item has been added."),
                press(Qt::Key_Return),
                press(Qt::Key_Escape)});
    Rows entries;
    for (const Row& row : get_data_journal()) {
        // Inserting at the front reverses the order in which the journal is returned: rows read as
        // c, b, a end up as a, b, c. Each row must have at least three columns, or the range would
        // be invalid.
        entries.insert(entries.begin(), Row(row.begin() + 3, row.end()));  // oldest first, from "Who" on
    }
    const Value admin{std::string(journal_admin)};
    // The journal names an item by its name and ID together; the price and deletion entries share
    // this text.
    const Value chips{std::string("Potato Chips (ID 1)")};
    // Comparing the whole list also proves that the cancelled price change left no entry, as a
    // fourth row would fail it. The deletion records the stock of 10 as the old value with nothing
    // after it, and the creation has neither value.
    EXPECT_EQ(
        entries,
        (Rows{{admin, std::string("Price Set"), chips, std::string("$1.25"), std::string("$1.50")},
              {admin, std::string("Item Deleted"), chips, std::string("10"), Value{}},
              {admin, std::string("Item Created"), std::string("New Item 1 (ID 1)"), Value{}, Value{}}}));
}
