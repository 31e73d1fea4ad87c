// Save in the Items window: every property's checks in order, the confirmation, what is written, the
// reset of the Value input and the refresh of the table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "admin/items.h"
#include "data/database.h"
#include "data/journal.h"
#include "items_fixture.h"
#include "store/table_cells.h"

using namespace ui::testing;
using namespace items_fixture;

namespace {

// One Save typed into the Items window and all that must follow from it: the popups, the database
// and the Value input. Each case starts from new data, so cases can be added or reordered freely.
// The designated initializers must keep the order of the fields below, and a field left out
// silently takes its default, so a missing row means Potato Chips.
struct SaveCase {
    std::string property;
    int row;  // 0 Potato Chips (ID 1), 1 Diet Cola (ID 2), 2 Chocolate (ID 4)
    std::string typed;
    // The default lets a refusal leave this out. Absence is itself an expectation: the runner then
    // wants the result popup straight after the first Return, so a confirmation that appears by
    // mistake fails the case.
    std::optional<std::string> question{};  // the confirmation, answered with Confirm; none if absent
    std::string title, icon, text;          // the popup after the refresh
    // The database is read by this ID, not by the row clicked. It differs from the clicked item's
    // ID only where the ID itself was saved: the case that types " +7 " on item 1 has to look
    // under 7.
    std::int64_t stored_id;                 // where the item is afterwards
    // Compared as a Value, so the type counts as well as the content: whole numbers are built with
    // id(), strings with text(), amounts from a double, and an empty Value{} stands for a column
    // that holds nothing.
    Value stored;                           // the property's column afterwards
    std::string value_after;                // the Value input afterwards
    // This chooses between two checks in the runner: expect_value_highlighted for a refusal, which
    // puts the stored value back, and a plain expect_text after a confirmed Save.
    bool highlighted;                       // reset and highlighted (a refusal) or kept as confirmed
};

// Not every refusal has this title: a blank name or an empty barcode that was already empty gives
// "Incomplete Form", and a value held by another item gives "ID Unavailable", "Name Unavailable"
// or "Barcode Unavailable".
const std::string invalid = "Invalid Input";
const std::string set = "Item Property Set";

// Plays each case as one complete run of the window: select the row, choose the property, type,
// save, answer the popups, look at the inputs and close. The database is read only after
// run_script has returned, so the last check sees what was really written and not just what the
// window shows.
void run_save_cases(const std::vector<SaveCase>& cases) {
    for (const SaveCase& c : cases) {
        // Names the property and the typed text in each failure message; without it, a failure in
        // this shared loop would not tell which case it belongs to.
        SCOPED_TRACE(c.property + " \"" + c.typed + "\"");
        init_items_table();
        // The row comes first, because the Save acts on the selected item. The text is typed after
        // the property is picked, since the Value input shows the picked property's present value,
        // which retype then replaces.
        Script script{click_row(table, c.row), pick(property, c.property), retype(value, c.typed),
                      press(Qt::Key_Return)};
        // A value that passes the checks brings one more popup, and its Return is the confirmation
        // that lets the write go ahead. A refused value skips this block and goes directly to the
        // result popup.
        if (c.question) {
            script.push_back(expect_popup("Confirm Item Property", *c.question));
            script.push_back(expect_icon("choice"));
            script.push_back(press(Qt::Key_Return));
        }
        // Both paths meet here: the popup is either the refusal or the report of success, and the
        // Return after the two checks closes it so that the window's own inputs can be examined.
        script.push_back(expect_popup(c.title, c.text));
        script.push_back(expect_icon(c.icon));
        script.push_back(press(Qt::Key_Return));
        script.push_back(c.highlighted ? expect_value_highlighted(c.value_after)
                                       : expect_text(value, c.value_after));
        // Whatever the outcome, the Value input must have the focus again, so that the next value
        // can be typed at once, and the selection must still be shown in green.
        script.push_back(expect_focus(value));
        script.push_back(expect_colour(selection, ui::colour_green));
        script.push_back(press(Qt::Key_Escape));
        run_script(window_items, script);
        // A mismatch here does not end the loop, so the folder is still removed below and the
        // remaining cases still run.
        EXPECT_EQ(item_value(c.stored_id, c.property), c.stored);
        // The next case calls init_items_table again and must not meet this case's changes, such
        // as an item moved to ID 7 or a barcode taken away.
        std::filesystem::remove_all("Data");
    }
}

// The parameter makes a plain literal such as 1 a 64-bit integer before it is wrapped, so the
// Value has the integer type expected from the column. The stock cases use it too, for counts
// rather than IDs.
Value id(std::int64_t number) {
    return Value{number};
}
// Turns a literal into a std::string first, so that the Value holds a string and not whatever a
// bare character pointer might convert to.
Value text(const std::string& content) {
    return Value{content};
}

}  // namespace

// The cases separate four kinds of refusal: a number that is read but not above zero, text that is
// no whole number, a blank input, and an ID in use. The last is split again: " 1 " is the item's
// own ID and gives "Invalid Input", while 2 belongs to Diet Cola and gives "ID Unavailable". Every
// refusal leaves item 1 where it was and puts "1" back into the input.
TEST(WindowItemsSave, IdMustBeAFreeWholeNumberAboveZero) {
    // Used where the text cannot be read as a 64-bit whole number: "abc", "2.5", "1e3" and
    // 9223372036854775808, which is one more than the largest such number. "0" and "-3" can be
    // read and get the shorter message written out in their cases.
    const std::string above_zero = "The id must be a whole number greater than zero.";
    // Outer spaces and a plus sign are accepted: " +7 " is stored as 7 and the question says "7",
    // yet the success popup and the Value input keep the text as typed. The last case takes the
    // largest 64-bit number, 9223372036854775807, and so marks the upper limit from the accepted
    // side.
    run_save_cases({
        {.property = "ID",
         .row = 0,
         .typed = "0",
         .title = invalid,
         .icon = "warning",
         .text = "The id must be greater than zero.",
         .stored_id = 1,
         .stored = id(1),
         .value_after = "1",
         .highlighted = true},
        {.property = "ID",
         .row = 0,
         .typed = "-3",
         .title = invalid,
         .icon = "warning",
         .text = "The id must be greater than zero.",
         .stored_id = 1,
         .stored = id(1),
         .value_after = "1",
         .highlighted = true},
        {.property = "ID",
         .row = 0,
         .typed = "abc",
         .title = invalid,
         .icon = "warning",
         .text = above_zero,
         .stored_id = 1,
         .stored = id(1),
         .value_after = "1",
         .highlighted = true},
        {.property = "ID",
         .row = 0,
         .typed = "2.5",
         .title = invalid,
         .icon = "warning",
         .text = above_zero,
         .stored_id = 1,
         .stored = id(1),
         .value_after = "1",
         .highlighted = true},
        {.property = "ID",
         .row = 0,
         .typed = "1e3",
         .title = invalid,
         .icon = "warning",
         .text = above_zero,
         .stored_id = 1,
         .stored = id(1),
         .value_after = "1",
         .highlighted = true},
        {.property = "ID",
         .row = 0,
         .typed = "9223372036854775808",
         .title = invalid,
         .icon = "warning",
         .text = above_zero,
         .stored_id = 1,
         .stored = id(1),
         .value_after = "1",
         .highlighted = true},
        {.property = "ID",
         .row = 0,
         .typed = "",
         .title = "Invalid Input",
         .icon = "warning",
         .text = "The id must not be left blank.",
         .stored_id = 1,
         .stored = id(1),
         .value_after = "1",
         .highlighted = true},
        {.property = "ID",
         .row = 0,
         .typed = "   ",
         .title = invalid,
         .icon = "warning",
         .text = "The id must not be left blank.",
         .stored_id = 1,
         .stored = id(1),
         .value_after = "1",
         .highlighted = true},
        {.property = "ID",
         .row = 0,
         .typed = " 1 ",
         .title = invalid,
         .icon = "warning",
         .text = "The id entered is already in use.",
         .stored_id = 1,
         .stored = id(1),
         .value_after = "1",
         .highlighted = true},
        {.property = "ID",
         .row = 0,
         .typed = "2",
         .title = "ID Unavailable",
         .icon = "warning",
         .text = "The id entered is being used by another item.",
         .stored_id = 1,
         .stored = id(1),
         .value_after = "1",
         .highlighted = true},
        {.property = "ID",
         .row = 0,
         .typed = " +7 ",
         .question = "Set the selected item's id to \"7\"?",
         .title = set,
         .icon = "success",
         .text = "The selected item's ID has been set to \" +7 \".",
         .stored_id = 7,
         .stored = id(7),
         .value_after = " +7 ",
         .highlighted = false},
        {.property = "ID",
         .row = 2,
         .typed = "9223372036854775807",
         .question = "Set the selected item's id to \"9223372036854775807\"?",
         .title = set,
         .icon = "success",
         .text = "The selected item's ID has been set to \"9223372036854775807\".",
         .stored_id = 9223372036854775807,
         .stored = id(9223372036854775807),
         .value_after = "9223372036854775807",
         .highlighted = false},
    });
}

// The item's own name, a blank, stray spaces and another item's name are each refused with a
// message of their own. Names are compared with regard to case: "Diet Cola" is taken, but "diet
// cola" may be stored beside it.
TEST(WindowItemsSave, NameMustBeNewNotBlankWellSpacedAndFree) {
    // Covers a space in front, a space at the end and two in a row; the single space in "Potato
    // Chips" is fine. An input of spaces only is reported as blank instead, so the blank check has
    // to win over this one.
    const std::string excessive = "The name must not contain excessive spaces.";
    // The case with quotes and SQL in the name would alter or break the statement if the text were
    // pasted into it, so it shows that the name reaches the database as a plain value. The case
    // with escaped bytes does the same for text beyond ASCII, which must come back from the
    // database and the input byte for byte.
    run_save_cases({
        {.property = "Name",
         .row = 0,
         .typed = "Potato Chips",
         .title = invalid,
         .icon = "warning",
         .text = "The name entered is already in use.",
         .stored_id = 1,
         .stored = text("Potato Chips"),
         .value_after = "Potato Chips",
         .highlighted = true},
        {.property = "Name",
         .row = 0,
         .typed = "",
         .title = "Incomplete Form",
         .icon = "warning",
         .text = "The name must not be left blank.",
         .stored_id = 1,
         .stored = text("Potato Chips"),
         .value_after = "Potato Chips",
         .highlighted = true},
        {.property = "Name",
         .row = 0,
         .typed = "  ",
         .title = "Incomplete Form",
         .icon = "warning",
         .text = "The name must not be left blank.",
         .stored_id = 1,
         .stored = text("Potato Chips"),
         .value_after = "Potato Chips",
         .highlighted = true},
        {.property = "Name",
         .row = 0,
         .typed = " Chips",
         .title = invalid,
         .icon = "warning",
         .text = excessive,
         .stored_id = 1,
         .stored = text("Potato Chips"),
         .value_after = "Potato Chips",
         .highlighted = true},
        {.property = "Name",
         .row = 0,
         .typed = "Chips ",
         .title = invalid,
         .icon = "warning",
         .text = excessive,
         .stored_id = 1,
         .stored = text("Potato Chips"),
         .value_after = "Potato Chips",
         .highlighted = true},
        {.property = "Name",
         .row = 0,
         .typed = "Big  Chips",
         .title = invalid,
         .icon = "warning",
         .text = excessive,
         .stored_id = 1,
         .stored = text("Potato Chips"),
         .value_after = "Potato Chips",
         .highlighted = true},
        {.property = "Name",
         .row = 0,
         .typed = "Diet Cola",
         .title = "Name Unavailable",
         .icon = "warning",
         .text = "The name entered is being used by another item.",
         .stored_id = 1,
         .stored = text("Potato Chips"),
         .value_after = "Potato Chips",
         .highlighted = true},
        {.property = "Name",
         .row = 0,
         .typed = "diet cola",
         .question = "Set the selected item's name to \"diet cola\"?",
         .title = set,
         .icon = "success",
         .text = "The selected item's name has been set to \"diet cola\".",
         .stored_id = 1,
         .stored = text("diet cola"),
         .value_after = "diet cola",
         .highlighted = false},
        // Typed text is stored and shown as typed, whatever it holds.
        {.property = "Name",
         .row = 0,
         .typed = "Bob's \"Best\"); DROP TABLE Items;--",
         .question = "Set the selected item's name to \"Bob's \"Best\"); DROP TABLE Items;--\"?",
         .title = set,
         .icon = "success",
         .text = "The selected item's name has been set to \"Bob's \"Best\"); DROP TABLE Items;--\".",
         .stored_id = 1,
         .stored = text("Bob's \"Best\"); DROP TABLE Items;--"),
         .value_after = "Bob's \"Best\"); DROP TABLE Items;--",
         .highlighted = false},
        {.property = "Name",
         .row = 0,
         .typed = "Chips \xF0\x9F\x8D\x9F \xD8\xB4\xD9\x8A\xD8\xA8\xD8\xB3",
         .question =
             "Set the selected item's name to \"Chips \xF0\x9F\x8D\x9F \xD8\xB4\xD9\x8A\xD8\xA8\xD8\xB3\"?",
         .title = set,
         .icon = "success",
         .text = "The selected item's name has been set to \"Chips \xF0\x9F\x8D\x9F "
                 "\xD8\xB4\xD9\x8A\xD8\xA8\xD8\xB3\".",
         .stored_id = 1,
         .stored = text("Chips \xF0\x9F\x8D\x9F \xD8\xB4\xD9\x8A\xD8\xA8\xD8\xB3"),
         .value_after = "Chips \xF0\x9F\x8D\x9F \xD8\xB4\xD9\x8A\xD8\xA8\xD8\xB3",
         .highlighted = false},
    });
}

// The amount is rounded to cents before it is compared with the stored one: 1.254 becomes 1.25,
// the present price, and 0.249 becomes 0.25, the present profit, so both are refused as already in
// use. Zero is allowed, as the profit of $0.00 shows.
TEST(WindowItemsSave, PriceAndProfitAreNewNonNegativeAmountsRoundedToCents) {
    // Serves the price cases for an empty input, for letters and for "nan", which common number
    // parsers accept and which therefore needs its own case. A negative amount is a readable
    // number and has a different message.
    const std::string not_amount = "The price entered must be a non-negative amount.";
    // In the first case the dollar sign and the thousands comma are accepted on input: "$1,250.5"
    // is stored as 1250.5. Unlike an ID, the amount is shown afterwards in its formatted form,
    // "$1,250.50", and not as it was typed.
    run_save_cases({
        {.property = "Price",
         .row = 0,
         .typed = "$1,250.5",
         .question = "Set the selected item's price to $1,250.50?",
         .title = set,
         .icon = "warning",
         .text = "The selected item's price has been set to $1,250.50.",
         .stored_id = 1,
         .stored = Value{1250.5},
         .value_after = "$1,250.50",
         .highlighted = false},
        {.property = "Price",
         .row = 0,
         .typed = "1.254",
         .title = invalid,
         .icon = "warning",
         .text = "The price entered is already in use.",
         .stored_id = 1,
         .stored = Value{1.25},
         .value_after = "$1.25",
         .highlighted = true},
        {.property = "Price",
         .row = 0,
         .typed = "-1",
         .title = invalid,
         .icon = "warning",
         .text = "The price entered must not be negative.",
         .stored_id = 1,
         .stored = Value{1.25},
         .value_after = "$1.25",
         .highlighted = true},
        {.property = "Price",
         .row = 0,
         .typed = "",
         .title = invalid,
         .icon = "warning",
         .text = not_amount,
         .stored_id = 1,
         .stored = Value{1.25},
         .value_after = "$1.25",
         .highlighted = true},
        {.property = "Price",
         .row = 0,
         .typed = "abc",
         .title = invalid,
         .icon = "warning",
         .text = not_amount,
         .stored_id = 1,
         .stored = Value{1.25},
         .value_after = "$1.25",
         .highlighted = true},
        {.property = "Price",
         .row = 0,
         .typed = "nan",
         .title = invalid,
         .icon = "warning",
         .text = not_amount,
         .stored_id = 1,
         .stored = Value{1.25},
         .value_after = "$1.25",
         .highlighted = true},
        {.property = "Profit",
         .row = 0,
         .typed = "0",
         .question = "Set the selected item's profit to $0.00?",
         .title = set,
         .icon = "warning",
         .text = "The selected item's profit has been set to $0.00.",
         .stored_id = 1,
         .stored = Value{0.0},
         .value_after = "$0.00",
         .highlighted = false},
        {.property = "Profit",
         .row = 0,
         .typed = "0.249",
         .title = invalid,
         .icon = "warning",
         .text = "The profit entered is already in use.",
         .stored_id = 1,
         .stored = Value{0.25},
         .value_after = "$0.25",
         .highlighted = true},
        {.property = "Profit",
         .row = 0,
         .typed = "-0.01",
         .title = invalid,
         .icon = "warning",
         .text = "The profit entered must not be negative.",
         .stored_id = 1,
         .stored = Value{0.25},
         .value_after = "$0.25",
         .highlighted = true},
        {.property = "Profit",
         .row = 0,
         .typed = "x",
         .title = invalid,
         .icon = "warning",
         .text = "The profit entered must be a non-negative amount.",
         .stored_id = 1,
         .stored = Value{0.25},
         .value_after = "$0.25",
         .highlighted = true},
    });
}

// Stock follows the pattern of the ID with two differences: 0 is a valid value, and after a Save
// the input shows the number as read, so " +12 " becomes "12". The present stock is 10, which is
// why typing 10 is refused as already in use.
TEST(WindowItemsSave, StockIsANewNonNegativeWholeNumber) {
    // Given for text that is not a 64-bit whole number. "3.0" is refused for its form although its
    // value is whole, an empty input counts as no number, and 99999999999999999999 is too large.
    // "-1" is readable and gets the message about negative stock.
    const std::string not_whole = "The stock must be a non-negative whole number.";
    run_save_cases({
        {.property = "Stock",
         .row = 0,
         .typed = "3.0",
         .title = invalid,
         .icon = "warning",
         .text = not_whole,
         .stored_id = 1,
         .stored = id(10),
         .value_after = "10",
         .highlighted = true},
        {.property = "Stock",
         .row = 0,
         .typed = "",
         .title = invalid,
         .icon = "warning",
         .text = not_whole,
         .stored_id = 1,
         .stored = id(10),
         .value_after = "10",
         .highlighted = true},
        {.property = "Stock",
         .row = 0,
         .typed = "99999999999999999999",
         .title = invalid,
         .icon = "warning",
         .text = not_whole,
         .stored_id = 1,
         .stored = id(10),
         .value_after = "10",
         .highlighted = true},
        {.property = "Stock",
         .row = 0,
         .typed = "10",
         .title = invalid,
         .icon = "warning",
         .text = "The stock entered is already in use.",
         .stored_id = 1,
         .stored = id(10),
         .value_after = "10",
         .highlighted = true},
        {.property = "Stock",
         .row = 0,
         .typed = "-1",
         .title = invalid,
         .icon = "warning",
         .text = "The stock entered must not be negative.",
         .stored_id = 1,
         .stored = id(10),
         .value_after = "10",
         .highlighted = true},
        {.property = "Stock",
         .row = 0,
         .typed = "0",
         .question = "Set the selected item's stock to 0?",
         .title = set,
         .icon = "warning",
         .text = "The selected item's stock has been set to 0.",
         .stored_id = 1,
         .stored = id(0),
         .value_after = "0",
         .highlighted = false},
        {.property = "Stock",
         .row = 0,
         .typed = " +12 ",
         .question = "Set the selected item's stock to 12?",
         .title = set,
         .icon = "warning",
         .text = "The selected item's stock has been set to 12.",
         .stored_id = 1,
         .stored = id(12),
         .value_after = "12",
         .highlighted = false},
    });
}

// An empty input has two meanings here, depending on the item. Potato Chips has no barcode, so
// there is nothing to remove and the Save is refused; Diet Cola has ABC123, so the same input asks
// whether to remove it and leaves the column empty.
TEST(WindowItemsSave, BarcodeIsNewFreeAndWithoutSpacesOrRemoved) {
    // A barcode may hold no space at all, not even the single one in "AB 12" that a name could
    // have. As with names, case matters: ABC123 is taken by Diet Cola, but abc123 is free. The
    // quotes and dashes in one case must be stored as ordinary characters.
    run_save_cases({
        {.property = "Barcode",
         .row = 0,
         .typed = "",
         .title = "Incomplete Form",
         .icon = "warning",
         .text = "The barcode is already empty.",
         .stored_id = 1,
         .stored = Value{},
         .value_after = "",
         .highlighted = true},
        {.property = "Barcode",
         .row = 1,
         .typed = "ABC123",
         .title = invalid,
         .icon = "warning",
         .text = "The barcode entered is already in use.",
         .stored_id = 2,
         .stored = text("ABC123"),
         .value_after = "ABC123",
         .highlighted = true},
        {.property = "Barcode",
         .row = 0,
         .typed = "AB 12",
         .title = invalid,
         .icon = "warning",
         .text = "The barcode must not contain excessive spaces.",
         .stored_id = 1,
         .stored = Value{},
         .value_after = "",
         .highlighted = true},
        {.property = "Barcode",
         .row = 0,
         .typed = "ABC123",
         .title = "Barcode Unavailable",
         .icon = "warning",
         .text = "The barcode entered is being used by another item.",
         .stored_id = 1,
         .stored = Value{},
         .value_after = "",
         .highlighted = true},
        {.property = "Barcode",
         .row = 0,
         .typed = "abc123",
         .question = "Set the selected item's barcode to \"abc123\"?",
         .title = set,
         .icon = "warning",
         .text = "The selected item's barcode has been set to \"abc123\".",
         .stored_id = 1,
         .stored = text("abc123"),
         .value_after = "abc123",
         .highlighted = false},
        {.property = "Barcode",
         .row = 0,
         .typed = "x'\";--",
         .question = "Set the selected item's barcode to \"x'\";--\"?",
         .title = set,
         .icon = "warning",
         .text = "The selected item's barcode has been set to \"x'\";--\".",
         .stored_id = 1,
         .stored = text("x'\";--"),
         .value_after = "x'\";--",
         .highlighted = false},
        {.property = "Barcode",
         .row = 1,
         .typed = "",
         .question = "Remove the selected item's barcode?",
         .title = set,
         .icon = "warning",
         .text = "The selected item's barcode has been removed.",
         .stored_id = 2,
         .stored = Value{},
         .value_after = "",
         .highlighted = false},
    });
}

// Two ways in which a Return on the property saves nothing: the confirmation is left with Escape,
// or the property is the image, which is changed through the value button and not by a Save.
TEST(WindowItemsSave, CancelResetsTheValueAndShowsNoFurtherPopup) {
    init_items_table();
    // The title check right after Escape is what proves that no further popup opened: any popup
    // would have its own title in place of the window's. The typed 3 must be gone too, replaced by
    // the stored price, highlighted as after a refusal.
    run_script(window_items,
               {
                   click_row(table, 0),
                   pick(property, "Price"),
                   retype(value, "3"),
                   press(Qt::Key_Return),
                   expect_popup("Confirm Item Property", "Set the selected item's price to $3.00?"),
                   press(Qt::Key_Escape),
                   expect_title(items_title),
                   expect_value_highlighted("$1.25"),
                   pick(property, "Image"),
                   press(Qt::Key_Return),
                   expect_popup("No Changes Made", "Click the value button to alter the item's image."),
                   press(Qt::Key_Return),
                   expect_title(items_title),
                   press(Qt::Key_Escape),
               });
    EXPECT_EQ(item_value(1, "Price"), Value{1.25});
}

// Changing the ID changes the key by which the window finds the selected item and also the row's
// place in the list. The script therefore checks the new position and then saves once more without
// clicking the row again.
TEST(WindowItemsSave, AnIdChangeMovesTheRowAndKeepsItSelectedAtTheTop) {
    // With 30 added items the table has 33 rows, numbered from 0, so an item that moves from the
    // first ID to the highest one goes from row 0 to row 32.
    init_items_table(30);
    // No property is picked before the first value is typed, so this also relies on the window
    // opening with the ID chosen. If the selection still held ID 1 after the move, the stock Save
    // that follows would find no item to change.
    run_script(window_items,
               {
                   click_row(table, 0),  // Potato Chips, ID 1
                   retype(value, "40"),
                   press(Qt::Key_Return),
                   expect_popup("Confirm Item Property", "Set the selected item's id to \"40\"?"),
                   press(Qt::Key_Return),
                   expect_popup(set, "The selected item's ID has been set to \"40\"."),
                   press(Qt::Key_Return),
                   expect_selected(32),  // after 2, 4 and 10 to 39: the last row
                   expect_rows(33, 17),
                   expect_text(selection, "Potato Chips"),
                   check("the row shows the new ID",
                         [](ui::Window& window) {
                             // Column 0 holds the ID and column 1 the name. Both are compared, so
                             // neither a row that moved with its old ID nor another item at this
                             // place can pass. The exception stops the script at this step.
                             if (cell(window, 32, 0) != "40" || cell(window, 32, 1) != "Potato Chips") {
                                 throw ScriptFailure("row 32 is not Potato Chips with ID 40");
                             }
                         }),
                   pick(property, "Stock"),
                   retype(value, "3"),
                   press(Qt::Key_Return),  // the selection acts on the new ID
                   expect_popup("Confirm Item Property", "Set the selected item's stock to 3?"),
                   press(Qt::Key_Return),
                   expect_popup(set, "The selected item's stock has been set to 3."),
                   press(Qt::Key_Return),
                   press(Qt::Key_Escape),
               });
    // Reading under ID 40 shows that the second Save reached the moved item.
    EXPECT_EQ(item_value(40, "Stock"), Value{std::int64_t{3}});
}

// After a Save of anything but the ID or the name only the item's own row is read again: the table must
// still show exactly what opening the window afresh would show.
TEST(WindowItemsSave, EveryRefreshShowsWhatAFreshReadShows) {
    init_items_table(3);
    // Builds a script step that compares the whole table, not only the changed row, with cells
    // made from a new read of the database. The expected cells go through cleaning and formatting
    // as well, so a row patched with a raw or differently rounded value would differ.
    const auto as_read_afresh = [](const std::string& after) {
        return check("the table as read afresh after " + after, [](ui::Window& window) {
            // The layout's shown_count limits the expected cells to the columns the table
            // displays. Being an EXPECT, a difference is reported and the script goes on to the
            // next property.
            EXPECT_EQ(window.table_rows(table),
                      get_table_cells(format_items_admin(clean_items(get_data_table("Items"))),
                                      table_layout::items.shown_count()));
        });
    };
    Script script{click_row(table, 1)};  // Diet Cola
    struct Change {
        std::string property;
        std::string typed;
    };
    // One Save for each property, all on the same item in the same window, so an error left by one
    // refresh would still show in the later comparisons. The name comes last, as its refresh is of
    // the other kind, and the selection is checked for it after the loop.
    for (const Change& change :
         {Change{.property = "Price", .typed = "1234.5"}, Change{.property = "Profit", .typed = "0.125"},
          Change{.property = "Stock", .typed = "7"}, Change{.property = "Barcode", .typed = ""},
          Change{.property = "Name", .typed = "Cola"}}) {
        // The first Return asks for the Save, the second confirms it and the third closes the
        // success popup. Only then is the table compared. Every typed value must differ from the
        // stored one, or a refusal would leave one Return too many.
        script.insert(script.end(),
                      {pick(property, change.property), retype(value, change.typed), press(Qt::Key_Return),
                       press(Qt::Key_Return), press(Qt::Key_Return), as_read_afresh(change.property)});
    }
    script.push_back(expect_text(selection, "Cola"));
    script.push_back(press(Qt::Key_Escape));
    run_script(window_items, script);
    // The window has shown these values already; reading them here shows that they were also
    // stored. The profit typed as 0.125 lies exactly halfway between two cents and is expected as
    // 0.12, not 0.13.
    EXPECT_EQ(item_value(2, "Price"), Value{1234.5});
    EXPECT_EQ(item_value(2, "Profit"), Value{0.12});
    EXPECT_EQ(item_value(2, "Stock"), Value{std::int64_t{7}});
    EXPECT_EQ(item_value(2, "Barcode"), Value{});
}

// The renamed item no longer matches the search that found it. If the filter stayed, the item just
// saved would vanish from the list, so the search is emptied, all 33 rows return and the item
// stays selected at row 1.
TEST(WindowItemsSave, ANameOutsideTheSearchClearsTheSearchAndStaysSelected) {
    init_items_table(30);
    // Typing "diet" selects Diet Cola without a click. At the end "lem" is typed without clearing
    // the input first: had the old text survived anywhere in the search, the filter would be
    // "dietlem" and find no row.
    run_script(window_items,
               {
                   type(search, "diet"),
                   expect_text(selection, "Diet Cola"),
                   pick(property, "Name"),
                   retype(value, "Lemonade"),
                   press(Qt::Key_Return),
                   expect_popup("Confirm Item Property", "Set the selected item's name to \"Lemonade\"?"),
                   press(Qt::Key_Return),
                   expect_popup(set, "The selected item's name has been set to \"Lemonade\"."),
                   press(Qt::Key_Return),
                   expect_text(search, ""),
                   expect_rows(33, 1),
                   expect_selected(1),
                   expect_text(selection, "Lemonade"),
                   type(search, "lem"),  // the search works on from the cleared text
                   expect_rows(1, 0),
                   press(Qt::Key_Escape),
               });
}

// A database that fails at the write is no bad input: the Save never says "must be a non-negative
// amount" for it, the failure goes on to the crash log, and the item is as it was.
TEST(WindowItemsSave, ADatabaseThatFailsIsNoBadInputAndChangesNothing) {
    // Each value is valid and differs from the stored one, for instance 9 against a stock of 10,
    // so it passes all the checks and the confirmation. Otherwise the Save would be refused early
    // and never reach the failing write.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ID", "7"}, {"Price", "2.50"}, {"Profit", "0.37"}, {"Stock", "9"}};
    for (const auto& [chosen, typed] : cases) {
        SCOPED_TRACE(chosen);
        // The trigger created below is stored in the database itself, so each property needs a new
        // one. The value before the Save is also read while the data is still untouched.
        init_items_table();
        const Value before = item_value(1, chosen);
        // RAISE(ABORT) in a BEFORE UPDATE trigger makes SQLite refuse every update of a row in
        // Items with this message. Reading still works, so the window can open, list the items and
        // run its checks; only the write fails.
        Connection().execute(
            "CREATE TRIGGER refuse_items BEFORE UPDATE ON Items BEGIN SELECT RAISE(ABORT, 'disk trouble'); "
            "END");
        // The script stops at the Return that confirms, with no Escape to close the window,
        // because the error is expected to leave run_script at that point. A normal return
        // therefore counts as a failure of the test.
        try {
            run_script(window_items, {click_row(table, 0), pick(property, chosen), retype(value, typed),
                                      press(Qt::Key_Return), press(Qt::Key_Return)});
            ADD_FAILURE() << "the failed write must end the window";
        } catch (const ScriptFailure& failure) {
            // A ScriptFailure means that a step of the script went wrong, which says nothing about
            // the database error. Catching it apart keeps such a mistake from looking like the
            // expected outcome.
            ADD_FAILURE() << "the failure was not raised by the window: " << failure.what();
        } catch (const DatabaseError& error) {
            // Looks for the trigger's own words, so that some other database error cannot pass for
            // the planned one.
            EXPECT_THAT(error.what(), testing::HasSubstr("disk trouble"));
        }
        EXPECT_EQ(item_value(1, chosen), before);
        std::filesystem::remove_all("Data");
    }
}

// Another counter changed the books after the window listed them: the Save's write finds the name taken
// or the item gone, writes nothing, says so, and the list shows the books as they now are.
TEST(WindowItemsSave, AValueTakenOrAnItemDeletedMeanwhileIsRefusedWhereItIsWritten) {
    // The window must not rely on what it checked before the confirmation. Both changes are made
    // while the confirmation is open, after the first checks have passed, so only a check made
    // together with the write can notice them.
    init_items_table();
    // Makes a script step that runs SQL on a connection of its own, as another counter would. The
    // SQL is captured by copy because the step runs later, when the string passed in here no
    // longer exists.
    const auto elsewhere = [](const char* what, const std::string& sql) {
        return check(what, [sql](ui::Window&) { Connection().execute(sql.c_str()); });
    };
    // The two refusals end differently. With the name taken, the item still exists, so it stays
    // selected and its stored name returns to the input. With the item deleted, nothing is left to
    // select: the selection reads "None" and two rows remain.
    run_script(window_items,
               {
                   click_row(table, 0),
                   pick(property, "Name"),
                   retype(value, "Lemonade"),
                   press(Qt::Key_Return),
                   expect_popup("Confirm Item Property", "Set the selected item's name to \"Lemonade\"?"),
                   elsewhere("another counter names Diet Cola so",
                             R"sql(UPDATE Items SET "Name" = 'Lemonade' WHERE "ID" = 2)sql"),
                   press(Qt::Key_Return),
                   expect_popup("Name Unavailable", "The name entered is being used by another item."),
                   press(Qt::Key_Return),
                   expect_value_highlighted("Potato Chips"),
                   pick(property, "Stock"),
                   retype(value, "3"),
                   press(Qt::Key_Return),
                   expect_popup("Confirm Item Property", "Set the selected item's stock to 3?"),
                   elsewhere("another counter deletes it", R"sql(DELETE FROM Items WHERE "ID" = 1)sql"),
                   press(Qt::Key_Return),
                   expect_popup("Item Unavailable", "The selected item no longer exists."),
                   press(Qt::Key_Return),
                   expect_text(selection, "None"),
                   expect_rows(2, 0),
                   press(Qt::Key_Escape),
               });
    // The other counter's name must stand, and the journal must be empty: a refused Save leaves no
    // entry, and the SQL run directly by the two steps adds none either.
    EXPECT_EQ(item_value(2, "Name"), Value{std::string("Lemonade")});
    EXPECT_TRUE(get_data_journal().empty());
}

// A reorder level is set like the stock and removed by saving the Value input empty: the item warns of
// nothing again. The field shows the level in digits, and nothing when there is none.
TEST(WindowItemsSave, AReorderLevelIsSetAndRemovedBySavingItEmpty) {
    init_items_table();
    // Three Saves in one window: 4 is set, then an empty input removes it after its own question,
    // then a second empty input is refused because nothing is left to remove. That refusal needs
    // no confirmation, so a single Return closes it.
    run_script(
        window_items,
        {click_row(table, 0),
         pick(property, "Reorder Level"),
         expect_text(value, ""),
         retype(value, "4"),
         press(Qt::Key_Return),
         expect_popup("Confirm Item Property", "Set the selected item's reorder level to 4?"),
         press(Qt::Key_Return),
         expect_popup(set, "The selected item's reorder level has been set to 4."),
         press(Qt::Key_Return),
         expect_text(value, "4"),
         retype(value, ""),
         press(Qt::Key_Return),
         expect_popup("Confirm Item Property", "Remove the selected item's reorder level?"),
         press(Qt::Key_Return),
         expect_popup(set,
                      "The selected item's reorder level has been removed: its low stock is no "
                      "longer warned of."),
         press(Qt::Key_Return),
         expect_text(value, ""),
         retype(value, ""),
         press(Qt::Key_Return),
         expect_popup("Incomplete Form", "The reorder level is already empty: no low stock is warned of."),
         press(Qt::Key_Return),
         press(Qt::Key_Escape)});
    // The removed level must be an empty value and not 0, which would still be a level.
    EXPECT_EQ(item_value(1, "Reorder Level"), Value{});
    const Rows journal = get_data_journal();
    // An ASSERT and not an EXPECT, because the next line reads the second row: with a shorter
    // journal the test has to stop here instead of indexing past the end.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[1][4], Value{std::string("Reorder Level Set")});
}
