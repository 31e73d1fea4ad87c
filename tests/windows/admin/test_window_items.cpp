// The Items window's list: opening, the name search, the selection with its preview, the Property field,
// New and Delete.
#include <gtest/gtest.h>

#include "items_fixture.h"
#include "ui/play_sound.h"

using namespace ui::testing;
using namespace items_fixture;

namespace {

// Compares the first cells.size() columns of one table row with the given texts when the step
// runs. A shorter list leaves the later columns unchecked, so {"14", "Filler 14"} looks at the ID
// and the name alone. The lambda copies row and cells because the step outlives this call.
Step expect_cells(int row, const std::vector<std::string>& cells) {
    return check("expect row " + std::to_string(row), [row, cells](ui::Window& window) {
        // The index stays std::size_t to match cells.size() and is cast to int for cell(). The
        // first mismatch throws, so later columns of that row go unreported.
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const std::string seen = cell(window, row, static_cast<int>(column));
            if (seen != cells[column]) {
                throw ScriptFailure("row " + std::to_string(row) + " column " + std::to_string(column) +
                                    " shows \"" + seen + "\", not \"" + cells[column] + "\"");
            }
        }
    });
}

// Reads the names from storage, not from the window, so a test can confirm what was really saved
// once its script has ended. The order is that of the rows clean_items returns.
std::vector<std::string> item_names() {
    std::vector<std::string> names;
    for (const Row& row : clean_items(get_data_items())) {
        // Column 1 must hold a string: std::get throws std::bad_variant_access for another
        // alternative, which fails the calling test.
        names.push_back(std::get<std::string>(row[1]));
    }
    return names;
}

}  // namespace

TEST(WindowItems, OpensWithEveryItemNoSelectionAndTheIdProperty) {
    // The 20 fillers join the three fixed items, which gives the 23 rows expected below and more
    // rows than the sixteen that fit in the box.
    init_items_table(20);
    // The expected return value covers the way out as well: Escape has to lead back to the admin
    // state. The sound step comes early because it also empties the record of played sounds.
    EXPECT_EQ(run_script(window_items,
                         {
                             expect_title(items_title),
                             expect_label("ITEMS"),
                             expect_label("Select an item to manage, or change image."),
                             expect_label("Property:"),
                             expect_sounds({"pop"}),
                             expect_text(selection, "None"),
                             expect_colour(selection, ui::colour_grey28),
                             expect_text(property, "ID"),
                             expect_visible(value, true),
                             expect_visible(modify, false),
                             expect_focus(search),
                             expect_picture(ui::picture_data("preview_no_selection"), "no selection"),
                             expect_rows(23, 0),
                             check("sixteen whole rows show inside the 454-pixel box",
                                   [](ui::Window& window) {
                                       auto* view = qobject_cast<QTableView*>(window.widget(table));
                                       // The two heights differ: view->height() is the whole
                                       // widget, which must stay within 454, while the viewport is
                                       // the part left for rows after the header and frame. With
                                       // rows of 25 pixels the viewport would need at least 16 *
                                       // 25 = 400. Row 0 must exist, since the height of a missing
                                       // row is 0 and the second condition would then prove
                                       // nothing.
                                       if (view->height() > 454 ||
                                           view->viewport()->height() < 16 * view->rowHeight(0)) {
                                           throw ScriptFailure("the table is " +
                                                               std::to_string(view->height()) +
                                                               " pixels high with rows of " +
                                                               std::to_string(view->rowHeight(0)));
                                       }
                                   }),
                             expect_cells(0, {"1", "Potato Chips", "$1.25", "$0.25", "10", "-"}),
                             expect_cells(2, {"4", "Chocolate", "$2.00", "$0.00", "0", "CH-4"}),
                             type(selection, "x"),  // a display field: the typing is undone
                             expect_text(selection, "None"),
                             expect_focus(search),
                             press(Qt::Key_Escape),
                         }),
              WindowState::admin);
    // A second run on the same storage closes the window itself instead of pressing Escape, and
    // must end in the same admin state.
    EXPECT_EQ(run_script(window_items, {close_window()}), WindowState::admin);
    // The second script has no sound step of its own, so what it played is still on record here:
    // pop on opening, then tick.
    EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"pop", "tick"}));
}

TEST(WindowItems, EmptyListReportsMissingSelectionForDeleteSaveAndModify) {
    // Storage is set up without the item rows that init_items_table adds, so there is nothing that
    // could be selected.
    init_storage();
    // Delete, Return in the search field and the Modify button each need a selection and each name
    // their own action in the message. Every popup has to be dismissed before the next key can
    // reach the window. Image is picked first for the third case because Modify is hidden under
    // the ID property.
    run_script(window_items,
               {
                   expect_rows(0, 0),
                   press(Qt::Key_Delete),
                   expect_popup("Missing Selection", "An item must be selected to delete."),
                   press(Qt::Key_Return),
                   expect_focus(search),
                   press(Qt::Key_Return),
                   expect_popup("Missing Selection", "An item must be selected to save."),
                   press(Qt::Key_Return),
                   pick(property, "Image"),
                   click(modify),
                   expect_popup("Missing Selection", "An item must be selected to modify its image."),
                   press(Qt::Key_Return),
                   press(Qt::Key_Escape),
               });
}

TEST(WindowItems, SearchMatchesNamesOnlyIgnoringCaseAndSpaces) {
    init_items_table(20);
    // Kept in a local so that the bytes stored for Diet Cola and the bytes expected in the preview
    // are the same.
    const QByteArray picture = item_picture();
    // ID 2 is Diet Cola. The picture must be stored before the window opens, so that selecting
    // this item shows its own image, while Potato Chips further down still shows the no-image
    // preview.
    set_value_table("Items", "ID", Value{std::int64_t{2}}, "Image", Value{to_blob(picture)});
    // The searches build on each other: a single match selects its row, and several matches or
    // none leave no selection. The scrape is expected when a selection is lost. Going from "o"
    // through "ABC123" and "4" to "1" is silent, because nothing is selected by then.
    run_script(window_items,
               {
                   expect_sounds({"pop"}),
                   type(search, "diet cola"),  // one match from "d" on: selected at once, then chosen again
                   expect_rows(1, 0),
                   expect_selected(0),
                   expect_text(selection, "Diet Cola"),
                   expect_colour(selection, ui::colour_green),
                   expect_text(value, "2"),
                   expect_picture(picture, "Diet Cola's picture"),
                   expect_focus(search),
                   check("click once, then nope for each key that keeps the one match",
                         [](ui::Window&) {
                             // Taking the sounds also clears them, so the step after the typed
                             // space can expect an empty list.
                             const std::vector<std::string> sounds = ui::take_played_sounds();
                             // The empty test must come first, since front() on an empty vector is
                             // undefined. With "click" in front, nopes + 1 equal to the size means
                             // that everything after it is a nope: one click and seven nopes give
                             // 7 + 1 = 8. The exact number of nopes is left open.
                             if (sounds.empty() || sounds.front() != "click" ||
                                 std::count(sounds.begin(), sounds.end(), "nope") + 1 !=
                                     static_cast<long>(sounds.size())) {
                                 throw ScriptFailure("unexpected sounds while typing the one match");
                             }
                         }),
                   type(search, " "),  // a space changes no query
                   expect_sounds({}),
                   retype_search("DIETCOLA"),
                   expect_selected(0),
                   expect_sounds({}),   // the same query: nothing happens
                   retype_search("o"),  // many matches: the selection goes
                   expect_sounds({"scrape"}),
                   expect_text(selection, "None"),
                   expect_colour(selection, ui::colour_grey28),
                   expect_text(value, ""),
                   expect_picture(ui::picture_data("preview_no_selection"), "no selection"),
                   retype_search("ABC123"),  // a barcode is not a name
                   expect_rows(0, 0),
                   retype_search("4"),  // nor an ID: Filler 14 and Filler 24, not Chocolate (ID 4)
                   expect_rows(2, 0),
                   expect_cells(0, {"14", "Filler 14"}),
                   retype_search("1"),
                   expect_rows(11, 0),  // Filler 10 to Filler 19, and Filler 21
                   expect_sounds({}),
                   retype_search("chips"),
                   expect_text(selection, "Potato Chips"),
                   expect_picture(ui::picture_data("preview_no_image"), "no image"),
                   press(Qt::Key_Escape),
               });
}

TEST(WindowItems, ChoosingRowsSelectsAndChoosingTheSameRowRefillsTheValue) {
    init_items_table(20);
    // The property stays at ID throughout, so the value field shows the selected item's ID: 4 for
    // Chocolate in row 2. Typing 99 there makes the refill visible, because clicking the same row
    // again has to bring back 4.
    run_script(window_items, {
                                 expect_sounds({"pop"}),
                                 click_row(table, 2),
                                 expect_sounds({"click"}),
                                 expect_text(selection, "Chocolate"),
                                 expect_text(value, "4"),
                                 expect_focus(search),
                                 type(value, "99"),
                                 click_row(table, 2),  // the same row: nope, and the typing is discarded
                                 expect_sounds({"nope"}),
                                 expect_text(value, "4"),
                                 click_row(table, 3),
                                 expect_sounds({"click"}),
                                 expect_text(selection, "Filler 10"),
                                 act("Ctrl-click the highlighted row",
                                     [](ui::Window& window) {
                                         auto* view = qobject_cast<QTableView*>(window.widget(table));
                                         // Row 3 is Filler 10, selected by the click just before.
                                         // Any column would do to find the row; column 0 is used.
                                         const QModelIndex index = view->model()->index(3, 0);
                                         // In Qt's item views a Ctrl-click normally deselects a
                                         // selected row, which would leave the highlight and the
                                         // selection field disagreeing. The click goes to the
                                         // viewport because visualRect() is given in viewport
                                         // coordinates.
                                         QTest::mouseClick(view->viewport(), Qt::LeftButton,
                                                           Qt::ControlModifier,
                                                           view->visualRect(index).center());
                                     }),
                                 expect_selected(3),  // the highlight cannot be taken away
                                 expect_text(selection, "Filler 10"),
                                 press(Qt::Key_Escape),
                             });
}

TEST(WindowItems, PropertyFillsTheValueAndImageShowsTheModifyButton) {
    // Without fillers the table holds the three fixed items: Potato Chips in row 0, Diet Cola in
    // row 1 and Chocolate in row 2.
    init_items_table();
    // The first sound list holds the opening pop and one tick for each of the two picks that
    // changed the property. Later picks refill the value from the selected row, and a change of
    // row refills it for the current property. An absent barcode gives an empty field, although
    // the table shows "-" for it.
    run_script(window_items, {
                                 pick(property, "Image"),  // also without a selection
                                 expect_visible(value, false),
                                 expect_visible(modify, true),
                                 pick(property, "Name"),
                                 expect_visible(value, true),
                                 expect_visible(modify, false),
                                 expect_sounds({"pop", "tick", "tick"}),
                                 click_row(table, 0),
                                 expect_text(value, "Potato Chips"),
                                 type(value, "!"),
                                 pick(property, "Name"),  // the same property: nope, emptied and refilled
                                 expect_sounds({"click", "nope"}),
                                 expect_text(value, "Potato Chips"),
                                 expect_focus(search),
                                 pick(property, "Price"),
                                 expect_text(value, "$1.25"),
                                 pick(property, "Profit"),
                                 expect_text(value, "$0.25"),
                                 pick(property, "Stock"),
                                 expect_text(value, "10"),
                                 pick(property, "Barcode"),
                                 expect_text(value, ""),  // no barcode
                                 click_row(table, 1),
                                 expect_text(value, "ABC123"),
                                 pick(property, "Image"),
                                 expect_text(value, ""),
                                 expect_visible(modify, true),
                                 press(Qt::Key_Escape),
                             });
}

TEST(WindowItems, NewTakesTheLowestFreeIdAndNameAndClearsTheSearch) {
    init_items_table();
    // The two popup steps are held in constants because the same pair of messages appears in each
    // of the three additions.
    const Step confirm_add = expect_popup("Confirm Add Item", "Add a new item?");
    const Step added = expect_popup("Item Added", "A new item has been added.");
    // IDs 1, 2 and 4 are taken, so the first new item gets 3 and lands in row 2, between Diet Cola
    // and Chocolate; the next gets 5. Names are numbered separately from IDs, hence New Item 2
    // with ID 5. The row count shows the search at work: 1 while "chips" filters, also after
    // Cancel, and 4 once the addition has cleared it.
    run_script(window_items, {
                                 type(search, "chips"),
                                 expect_text(selection, "Potato Chips"),
                                 press(Qt::Key_End),  // from inside the search field
                                 confirm_add,
                                 press(Qt::Key_Escape),  // Cancel changes nothing
                                 expect_text(selection, "Potato Chips"),
                                 expect_rows(1, 0),
                                 press(Qt::Key_End),
                                 confirm_add,
                                 press(Qt::Key_Return),
                                 added,
                                 press(Qt::Key_Return),
                                 expect_text(search, ""),
                                 expect_text(selection, "None"),
                                 expect_selected(std::nullopt),
                                 expect_rows(4, 0),
                                 expect_cells(2, {"3", "New Item 1", "$0.00", "$0.00", "0", "-"}),
                                 click(keys::items::new_item),
                                 confirm_add,
                                 press(Qt::Key_Return),
                                 added,
                                 press(Qt::Key_Return),
                                 expect_cells(4, {"5", "New Item 2"}),
                                 press(Qt::Key_Escape),
                             });
    // New Item 1 is free again once it has gone.
    delete_entry_table("Items", "ID", Value{std::int64_t{3}});
    // A fresh window on the changed storage adds one item: End asks, the first Return confirms,
    // the second dismisses the message and Escape leaves.
    run_script(window_items, {press(Qt::Key_End), confirm_add, press(Qt::Key_Return), added,
                              press(Qt::Key_Return), press(Qt::Key_Escape)});
    // Both the ID 3 and the name New Item 1 were freed by the deletion, so they meet again in one
    // item.
    EXPECT_EQ(item_value(3, "Name"), Value{std::string("New Item 1")});
    // Three fixed items and two additions, less the one deleted, plus the one added again: 3 + 2 -
    // 1 + 1 = 5.
    EXPECT_EQ(item_names().size(), 5U);
}

TEST(WindowItems, DeleteAsksThenRemovesTheSelectedItemAndClearsTheSearch) {
    init_items_table();
    // A history entry that mentions the item about to be deleted, so that the last check can show
    // whether deleting touches the history.
    append_history({.mode = "Admin", .action = "Purchase", .description = "Diet Cola"});
    // Deletion is asked for twice, by key and by button, and only the second is confirmed. After
    // Cancel the item must still be selected, since the button then works on that same selection.
    // Afterwards the search is empty, so the 2 rows are the whole remaining list.
    run_script(window_items, {
                                 type(search, "diet"),
                                 expect_text(selection, "Diet Cola"),
                                 press(Qt::Key_Delete),  // from inside the search field
                                 expect_popup("Confirm Delete Item", "Delete the selected item?"),
                                 press(Qt::Key_Escape),
                                 expect_text(selection, "Diet Cola"),
                                 expect_focus(search),
                                 click(keys::items::delete_item),
                                 expect_popup("Confirm Delete Item", "Delete the selected item?"),
                                 press(Qt::Key_Return),
                                 expect_popup("Item Deleted", "The selected item has been deleted."),
                                 press(Qt::Key_Return),
                                 expect_text(search, ""),
                                 expect_text(selection, "None"),
                                 expect_picture(ui::picture_data("preview_no_selection"), "no selection"),
                                 expect_rows(2, 0),
                                 expect_focus(search),
                                 press(Qt::Key_Escape),
                             });
    // Read from storage, so the item is gone from the saved data and not merely from the view; the
    // other two keep their order.
    EXPECT_EQ(item_names(), (std::vector<std::string>{"Potato Chips", "Chocolate"}));
    // The purchase is still there, and deleting the item has added no history entry.
    EXPECT_EQ(get_data_table("History").size(), 1U);
}
