// Save in the Items window: every property's checks in order, the confirmation, what is written, the
// reset of the Value input and the refresh of the table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "admin/items.h"
#include "data/database.h"
#include "items_fixture.h"
#include "store/table_cells.h"

using namespace ui::testing;
using namespace items_fixture;

namespace {

struct SaveCase {
    std::string property;
    int row;  // 0 Potato Chips (ID 1), 1 Diet Cola (ID 2), 2 Chocolate (ID 4)
    std::string typed;
    std::optional<std::string> question;  // the confirmation, answered with Confirm
    std::string title, icon, text;        // the popup after the refresh
    std::int64_t stored_id;               // where the item is afterwards
    Value stored;                         // the property's column afterwards
    std::string value_after;              // the Value input afterwards
    bool highlighted;                     // reset and highlighted (a refusal) or kept as confirmed
};

const std::string invalid = "Invalid Input";
const std::string set = "Item Property Set";

void run_save_cases(const std::vector<SaveCase>& cases) {
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.property + " \"" + c.typed + "\"");
        init_items_table();
        Script script{click_row(table, c.row), pick(property, c.property), retype(value, c.typed),
                      press(Qt::Key_Return)};
        if (c.question) {
            script.push_back(expect_popup("Confirm Item Property", *c.question));
            script.push_back(expect_icon("choice"));
            script.push_back(press(Qt::Key_Return));
        }
        script.push_back(expect_popup(c.title, c.text));
        script.push_back(expect_icon(c.icon));
        script.push_back(press(Qt::Key_Return));
        script.push_back(c.highlighted ? expect_value_highlighted(c.value_after)
                                       : expect_text(value, c.value_after));
        script.push_back(expect_focus(value));
        script.push_back(expect_colour(selection, ui::colour_green));
        script.push_back(press(Qt::Key_Escape));
        run_script(window_items, script);
        EXPECT_EQ(item_value(c.stored_id, c.property), c.stored);
        std::filesystem::remove_all("Data");
    }
}

Value id(std::int64_t number) {
    return Value{number};
}
Value text(const std::string& content) {
    return Value{content};
}

}  // namespace

TEST(WindowItemsSave, IdMustBeAFreeWholeNumberAboveZero) {
    const std::string above_zero = "The id must be a whole number greater than zero.";
    run_save_cases({
        {"ID", 0, "0", {}, invalid, "warning", "The id must be greater than zero.", 1, id(1), "1", true},
        {"ID", 0, "-3", {}, invalid, "warning", "The id must be greater than zero.", 1, id(1), "1", true},
        {"ID", 0, "abc", {}, invalid, "warning", above_zero, 1, id(1), "1", true},
        {"ID", 0, "2.5", {}, invalid, "warning", above_zero, 1, id(1), "1", true},
        {"ID", 0, "1e3", {}, invalid, "warning", above_zero, 1, id(1), "1", true},
        {"ID", 0, "9223372036854775808", {}, invalid, "warning", above_zero, 1, id(1), "1", true},
        {"ID", 0, "", {}, "Invalid Input", "warning", "The id must not be left blank.", 1, id(1), "1", true},
        {"ID", 0, "   ", {}, invalid, "warning", "The id must not be left blank.", 1, id(1), "1", true},
        {"ID", 0, " 1 ", {}, invalid, "warning", "The id entered is already in use.", 1, id(1), "1", true},
        {"ID",
         0,
         "2",
         {},
         "ID Unavailable",
         "warning",
         "The id entered is being used by another item.",
         1,
         id(1),
         "1",
         true},
        {"ID", 0, " +7 ", "Set the selected item's id to \"7\"?", set, "success",
         "The selected item's ID has been set to \" +7 \".", 7, id(7), " +7 ", false},
        {"ID", 2, "9223372036854775807", "Set the selected item's id to \"9223372036854775807\"?", set,
         "success", "The selected item's ID has been set to \"9223372036854775807\".", 9223372036854775807,
         id(9223372036854775807), "9223372036854775807", false},
    });
}

TEST(WindowItemsSave, NameMustBeNewNotBlankWellSpacedAndFree) {
    const std::string excessive = "The name must not contain excessive spaces.";
    run_save_cases({
        {"Name",
         0,
         "Potato Chips",
         {},
         invalid,
         "warning",
         "The name entered is already in use.",
         1,
         text("Potato Chips"),
         "Potato Chips",
         true},
        {"Name",
         0,
         "",
         {},
         "Incomplete Form",
         "warning",
         "The name must not be left blank.",
         1,
         text("Potato Chips"),
         "Potato Chips",
         true},
        {"Name",
         0,
         "  ",
         {},
         "Incomplete Form",
         "warning",
         "The name must not be left blank.",
         1,
         text("Potato Chips"),
         "Potato Chips",
         true},
        {"Name",
         0,
         " Chips",
         {},
         invalid,
         "warning",
         excessive,
         1,
         text("Potato Chips"),
         "Potato Chips",
         true},
        {"Name",
         0,
         "Chips ",
         {},
         invalid,
         "warning",
         excessive,
         1,
         text("Potato Chips"),
         "Potato Chips",
         true},
        {"Name",
         0,
         "Big  Chips",
         {},
         invalid,
         "warning",
         excessive,
         1,
         text("Potato Chips"),
         "Potato Chips",
         true},
        {"Name",
         0,
         "Diet Cola",
         {},
         "Name Unavailable",
         "warning",
         "The name entered is being used by another item.",
         1,
         text("Potato Chips"),
         "Potato Chips",
         true},
        {"Name", 0, "diet cola", "Set the selected item's name to \"diet cola\"?", set, "success",
         "The selected item's name has been set to \"diet cola\".", 1, text("diet cola"), "diet cola", false},
        // Typed text is stored and shown as typed, whatever it holds.
        {"Name", 0, "Bob's \"Best\"); DROP TABLE Items;--",
         "Set the selected item's name to \"Bob's \"Best\"); DROP TABLE Items;--\"?", set, "success",
         "The selected item's name has been set to \"Bob's \"Best\"); DROP TABLE Items;--\".", 1,
         text("Bob's \"Best\"); DROP TABLE Items;--"), "Bob's \"Best\"); DROP TABLE Items;--", false},
        {"Name", 0, "Chips \xF0\x9F\x8D\x9F \xD8\xB4\xD9\x8A\xD8\xA8\xD8\xB3",
         "Set the selected item's name to \"Chips \xF0\x9F\x8D\x9F \xD8\xB4\xD9\x8A\xD8\xA8\xD8\xB3\"?", set,
         "success",
         "The selected item's name has been set to \"Chips \xF0\x9F\x8D\x9F "
         "\xD8\xB4\xD9\x8A\xD8\xA8\xD8\xB3\".",
         1, text("Chips \xF0\x9F\x8D\x9F \xD8\xB4\xD9\x8A\xD8\xA8\xD8\xB3"),
         "Chips \xF0\x9F\x8D\x9F \xD8\xB4\xD9\x8A\xD8\xA8\xD8\xB3", false},
    });
}

TEST(WindowItemsSave, PriceAndProfitAreNewNonNegativeAmountsRoundedToCents) {
    const std::string not_amount = "The price entered must be a non-negative amount.";
    run_save_cases({
        {"Price", 0, "$1,250.5", "Set the selected item's price to $1,250.50?", set, "warning",
         "The selected item's price has been set to $1,250.50.", 1, Value{1250.5}, "$1,250.50", false},
        {"Price",
         0,
         "1.254",
         {},
         invalid,
         "warning",
         "The price entered is already in use.",
         1,
         Value{1.25},
         "$1.25",
         true},
        {"Price",
         0,
         "-1",
         {},
         invalid,
         "warning",
         "The price entered must not be negative.",
         1,
         Value{1.25},
         "$1.25",
         true},
        {"Price", 0, "", {}, invalid, "warning", not_amount, 1, Value{1.25}, "$1.25", true},
        {"Price", 0, "abc", {}, invalid, "warning", not_amount, 1, Value{1.25}, "$1.25", true},
        {"Price", 0, "nan", {}, invalid, "warning", not_amount, 1, Value{1.25}, "$1.25", true},
        {"Profit", 0, "0", "Set the selected item's profit to $0.00?", set, "warning",
         "The selected item's profit has been set to $0.00.", 1, Value{0.0}, "$0.00", false},
        {"Profit",
         0,
         "0.249",
         {},
         invalid,
         "warning",
         "The profit entered is already in use.",
         1,
         Value{0.25},
         "$0.25",
         true},
        {"Profit",
         0,
         "-0.01",
         {},
         invalid,
         "warning",
         "The profit entered must not be negative.",
         1,
         Value{0.25},
         "$0.25",
         true},
        {"Profit",
         0,
         "x",
         {},
         invalid,
         "warning",
         "The profit entered must be a non-negative amount.",
         1,
         Value{0.25},
         "$0.25",
         true},
    });
}

TEST(WindowItemsSave, StockIsANewNonNegativeWholeNumber) {
    const std::string not_whole = "The stock must be a non-negative whole number.";
    run_save_cases({
        {"Stock", 0, "3.0", {}, invalid, "warning", not_whole, 1, id(10), "10", true},
        {"Stock", 0, "", {}, invalid, "warning", not_whole, 1, id(10), "10", true},
        {"Stock", 0, "99999999999999999999", {}, invalid, "warning", not_whole, 1, id(10), "10", true},
        {"Stock",
         0,
         "10",
         {},
         invalid,
         "warning",
         "The stock entered is already in use.",
         1,
         id(10),
         "10",
         true},
        {"Stock",
         0,
         "-1",
         {},
         invalid,
         "warning",
         "The stock entered must not be negative.",
         1,
         id(10),
         "10",
         true},
        {"Stock", 0, "0", "Set the selected item's stock to 0?", set, "warning",
         "The selected item's stock has been set to 0.", 1, id(0), "0", false},
        {"Stock", 0, " +12 ", "Set the selected item's stock to 12?", set, "warning",
         "The selected item's stock has been set to 12.", 1, id(12), "12", false},
    });
}

TEST(WindowItemsSave, BarcodeIsNewFreeAndWithoutSpacesOrRemoved) {
    run_save_cases({
        {"Barcode",
         0,
         "",
         {},
         "Incomplete Form",
         "warning",
         "The barcode is already empty.",
         1,
         Value{},
         "",
         true},
        {"Barcode",
         1,
         "ABC123",
         {},
         invalid,
         "warning",
         "The barcode entered is already in use.",
         2,
         text("ABC123"),
         "ABC123",
         true},
        {"Barcode",
         0,
         "AB 12",
         {},
         invalid,
         "warning",
         "The barcode must not contain excessive spaces.",
         1,
         Value{},
         "",
         true},
        {"Barcode",
         0,
         "ABC123",
         {},
         "Barcode Unavailable",
         "warning",
         "The barcode entered is being used by another item.",
         1,
         Value{},
         "",
         true},
        {"Barcode", 0, "abc123", "Set the selected item's barcode to \"abc123\"?", set, "warning",
         "The selected item's barcode has been set to \"abc123\".", 1, text("abc123"), "abc123", false},
        {"Barcode", 0, "x'\";--", "Set the selected item's barcode to \"x'\";--\"?", set, "warning",
         "The selected item's barcode has been set to \"x'\";--\".", 1, text("x'\";--"), "x'\";--", false},
        {"Barcode", 1, "", "Remove the selected item's barcode?", set, "warning",
         "The selected item's barcode has been removed.", 2, Value{}, "", false},
    });
}

TEST(WindowItemsSave, CancelResetsTheValueAndShowsNoFurtherPopup) {
    init_items_table();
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

TEST(WindowItemsSave, AnIdChangeMovesTheRowAndKeepsItSelectedAtTheTop) {
    init_items_table(30);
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
    EXPECT_EQ(item_value(40, "Stock"), Value{std::int64_t{3}});
}

// After a Save of anything but the ID or the name only the item's own row is read again: the table must
// still show exactly what opening the window afresh would show.
TEST(WindowItemsSave, EveryRefreshShowsWhatAFreshReadShows) {
    init_items_table(3);
    const auto as_read_afresh = [](const std::string& after) {
        return check("the table as read afresh after " + after, [](ui::Window& window) {
            EXPECT_EQ(window.table_rows(table),
                      get_table_cells(format_items_admin(clean_items(get_data_table("Items")))));
        });
    };
    Script script{click_row(table, 1)};  // Diet Cola
    for (const auto& [name, typed] : std::vector<std::pair<std::string, std::string>>{
             {"Price", "1234.5"}, {"Profit", "0.125"}, {"Stock", "7"}, {"Barcode", ""}, {"Name", "Cola"}}) {
        script.insert(script.end(), {pick(property, name), retype(value, typed), press(Qt::Key_Return),
                                     press(Qt::Key_Return), press(Qt::Key_Return), as_read_afresh(name)});
    }
    script.push_back(expect_text(selection, "Cola"));
    script.push_back(press(Qt::Key_Escape));
    run_script(window_items, script);
    EXPECT_EQ(item_value(2, "Price"), Value{1234.5});
    EXPECT_EQ(item_value(2, "Profit"), Value{0.12});
    EXPECT_EQ(item_value(2, "Stock"), Value{std::int64_t{7}});
    EXPECT_EQ(item_value(2, "Barcode"), Value{});
}

TEST(WindowItemsSave, ANameOutsideTheSearchClearsTheSearchAndStaysSelected) {
    init_items_table(30);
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
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ID", "7"}, {"Price", "2.50"}, {"Profit", "0.37"}, {"Stock", "9"}};
    for (const auto& [chosen, typed] : cases) {
        SCOPED_TRACE(chosen);
        init_items_table();
        const Value before = item_value(1, chosen);
        Connection().execute(
            "CREATE TRIGGER refuse_items BEFORE UPDATE ON Items BEGIN SELECT RAISE(ABORT, 'disk trouble'); "
            "END");
        try {
            run_script(window_items, {click_row(table, 0), pick(property, chosen), retype(value, typed),
                                      press(Qt::Key_Return), press(Qt::Key_Return)});
            ADD_FAILURE() << "the failed write must end the window";
        } catch (const ScriptFailure& failure) {
            ADD_FAILURE() << "the failure was not raised by the window: " << failure.what();
        } catch (const DatabaseError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("disk trouble"));
        }
        EXPECT_EQ(item_value(1, chosen), before);
        std::filesystem::remove_all("Data");
    }
}
