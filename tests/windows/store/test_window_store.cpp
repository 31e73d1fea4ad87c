/*
 * Drives the store window with scripts of key presses, clicks and checks, and tests the cells its
 * table is filled with. A test fills storage first, then hands run_script a call of window_store
 * and a list of steps, and may afterwards compare the returned WindowResult or the values left in
 * storage. Steps run in order, and the last one has to make the window close so that window_store
 * returns. Sound checks cut a script into stretches: each expects exactly the sounds made since
 * the check before it, so moving or adding a step can change what a later check must list.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "store/table_cells.h"
#include "store_fixture.h"
#include "ui/window.h"

using namespace ui::testing;
using namespace store_fixture;

namespace {

// The result of logging out: the welcome state, no username, and the mode back at user. It is the
// same for a window opened with Mode::guest, so guest and user tests both compare with this value.
const WindowResult logged_out{WindowState::welcome, std::nullopt, Mode::user};

// Potato Chips (1), Cola (2, barcode ABC123), Chocolate (3, no barcode), and IDs 4 to 30 as fillers, so
// that the table scrolls.
void init_store(double balance = 0.0, std::int64_t ask_log_out = 1, const std::string& search_mode = "Name") {
    // Storage has to be set up before the user and the items can be added to it.
    init_storage();
    add_user(balance, ask_log_out, search_mode);
    std::vector<Item> items{{.id = 1, .name = "Potato Chips", .price = 1.25},
                            {.id = 2, .name = "Cola", .price = 1.0, .barcode = "ABC123"},
                            {.id = 3, .name = "Chocolate"}};
    // The IDs run from 1 to 30 without a gap, so in the unfiltered table an item's row is its ID
    // less one: Cola, ID 2, is row 1 and Filler 29 is row 28. The row numbers expected by the
    // tests rest on this.
    for (std::int64_t id = 4; id <= 30; ++id) {
        // The filler names contain neither "ch" nor "o", which keeps the match counts of the name
        // searches small: "ch" finds two items and "o" finds three. Another filler name could
        // upset those tests.
        items.push_back({.id = id, .name = "Filler " + std::to_string(id)});
    }
    add_items(items);
}

// Keeps the wording of the question in one place. The popup stays open after this step, so the
// next one has to answer it: Escape stays in the store, Return logs out.
Step confirm_log_out_question() {
    return expect_popup("Confirm Log Out", "Are you sure you want to log out?");
}

}  // namespace

TEST(StoreCells, ShowIdNamePriceAsMoneyAndStockOfEachItemInIdOrder) {
    init_storage();
    // Added as 8 then 7 but expected as 7 then 8, so the order of insertion must not matter. The
    // barcode and the profit of 0.25 leave no trace in the four cells: 1234.5 becomes "$1,234.50",
    // with nothing added to it.
    add_items({{.id = 8, .name = "Gum", .price = 0.5, .stock = 0, .barcode = "42"},
               {.id = 7, .name = "Cake", .price = 1234.5, .stock = 2, .profit = 0.25}});
    const Rows items = clean_items_store(get_data_items());
    const std::vector<std::vector<std::string>> cells = get_store_cells(items);
    EXPECT_EQ(cells, (std::vector<std::vector<std::string>>{{"7", "Cake", "$1,234.50", "2"},
                                                            {"8", "Gum", "$0.50", "0"}}));
    // The overload for a single item has to give the same cells as the whole table does for that
    // row; otherwise a row would change its look when refreshed alone.
    EXPECT_EQ(get_store_cells(items.back()), cells.back());  // one row refreshed alike
}

// End, the key that opens the profile for a user, must do nothing here: no sound, and the store is
// still showing. Escape and closing the window both lead to the log out question. The first one is
// cancelled to prove that the window survives it, and the second is confirmed to end the script.
TEST(WindowStore, GuestOpensWithNothingDueAndNoProfile) {
    init_store();
    const WindowResult result =
        run_script([] { return window_store(std::nullopt, Mode::guest); },
                   {
                       expect_title(store_title()),
                       expect_label("Welcome, Guest!"),
                       expect_label("Due:"),
                       expect_text(money, "$0.00"),
                       expect_colour(money, ui::colour_grey28),
                       expect_text(mode, "Name"),
                       expect_colour(mode, ui::colour_blue),
                       expect_text(selection, "None"),
                       expect_focus(search),
                       expect_rows(30, 0),
                       check("no Profile button",
                             [](ui::Window& window) {
                                 // A check fails by throwing, so this looks for the absence of the
                                 // button rather than for a property of it. The user cases make
                                 // the opposite check.
                                 if (window.has(keys::store::button_profile)) {
                                     throw ScriptFailure("a guest has a Profile button");
                                 }
                             }),
                       expect_sounds({"pop"}),
                       press(Qt::Key_End),
                       expect_sounds({}),
                       expect_title(store_title()),
                       press(Qt::Key_Escape),
                       confirm_log_out_question(),
                       press(Qt::Key_Escape),
                       expect_title(store_title()),
                       close_window(),
                       confirm_log_out_question(),
                       press(Qt::Key_Return),
                   });
    EXPECT_EQ(result, logged_out);
}

// Each case opens the window on fresh storage holding one user and no items. The log out question
// is switched off with 0, so a single Escape ends the script.
TEST(WindowStore, UserOpensWithBalanceOnItsColourAndStoredSearchMode) {
    struct Case {
        double balance;
        std::string search_mode;
        std::string money_text, money_colour, mode_text, mode_colour;
    };
    // The colour follows the amount as shown, not its raw sign: -1.5 is red and 1234.5 green,
    // while -0.004 shows as "$0.00", without a minus sign, and takes the grey of zero.
    const std::vector<Case> cases{
        {.balance = -1.5,
         .search_mode = "ID",
         .money_text = "-$1.50",
         .money_colour = ui::colour_red,
         .mode_text = "ID",
         .mode_colour = ui::colour_orange},
        {.balance = 0.0,
         .search_mode = "Barcode",
         .money_text = "$0.00",
         .money_colour = ui::colour_grey28,
         .mode_text = "Barcode",
         .mode_colour = ui::colour_purple},
        {.balance = 1234.5,
         .search_mode = "Name",
         .money_text = "$1,234.50",
         .money_colour = ui::colour_green,
         .mode_text = "Name",
         .mode_colour = ui::colour_blue},
        // Less than a cent is no debt; an unknown mode opens on Name.
        {.balance = -0.004,
         .search_mode = "Nonsense",
         .money_text = "$0.00",
         .money_colour = ui::colour_grey28,
         .mode_text = "Name",
         .mode_colour = ui::colour_blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money_text);
        init_storage();
        add_user(c.balance, 0, c.search_mode);
        const WindowResult result = run_script([] { return window_store("ann", Mode::user); },
                                               {
                                                   expect_label("Welcome, Ann Lee!"),
                                                   expect_label("Balance:"),
                                                   expect_text(money, c.money_text),
                                                   expect_colour(money, c.money_colour),
                                                   expect_text(mode, c.mode_text),
                                                   expect_colour(mode, c.mode_colour),
                                                   check("a Profile button",
                                                         [](ui::Window& window) {
                                                             if (!window.has(keys::store::button_profile)) {
                                                                 throw ScriptFailure("no Profile button");
                                                             }
                                                         }),
                                                   press(Qt::Key_Escape),
                                               });
        EXPECT_EQ(result, logged_out);
        // Leaving writes back the mode in use, not the text that was read. For the last case
        // "Nonsense" is thereby replaced by "Name" in storage; for the others the value stays as
        // it was.
        EXPECT_EQ(user_value("Search Mode"), Value{c.mode_text});
        // Removes the stored data so that the next case can set up its own user from nothing.
        // Without this, the user "ann" of the case before would still be there.
        std::filesystem::remove_all("Data");
    }
}

TEST(WindowStore, AdminLeavesForTheUsersWindowWithoutQuestionAndKeepsNotificationsAndMode) {
    // The question is switched on with 1, so leaving without it shows that admin mode passes over
    // the user's setting.
    init_store(5.0, 1, "Name");
    // A waiting notification that must neither pop up nor be deleted, since it is the user who has
    // to see it.
    append_notifications("ann", 0, 5.0);
    const WindowResult result = run_script([] { return window_store("ann", Mode::admin); },
                                           {
                                               expect_label("Welcome, Ann Lee! (Admin)"),
                                               expect_text(money, "$5.00"),
                                               expect_colour(money, ui::colour_green),
                                               expect_sounds({"pop"}),  // no notification popup
                                               press(Qt::Key_Tab),
                                               expect_text(mode, "ID"),
                                               press(Qt::Key_End),  // no Profile in admin mode
                                               expect_title(store_title()),
                                               press(Qt::Key_Escape),
                                           });
    // The admin goes back to the users window, not to the welcome window, and the result carries
    // no username and Mode::user although the store was opened with Mode::admin.
    EXPECT_EQ(result, (WindowResult{WindowState::users, std::nullopt, Mode::user}));
    EXPECT_EQ(get_notifications("ann").size(), 1U);
    // Tab had switched the window to ID, yet "Name" is still stored: an admin looking at a user's
    // store doesn't change that user's own search mode.
    EXPECT_EQ(user_value("Search Mode"), Value{std::string("Name")});
}

TEST(WindowStore, UserSeesEachNotificationOnceInOrder) {
    init_store(0.0, 0);
    append_notifications("ann", 0, 10.0);
    // Brings the balance to 12.0 before the window opens. The first popup must still say $10.00,
    // so its amount comes from the notification and not from the balance at the time of showing.
    set_value_table("Users", "Username", Value{std::string("ann")}, "Balance", Value{12.0});
    append_notifications("ann", 1, 2.0);
    run_script([] { return window_store("ann", Mode::user); },
               {
                   expect_popup("User Notification", "Your balance has been set to $10.00."),
                   expect_sounds({"pop", "pop"}),
                   press(Qt::Key_Return),
                   expect_popup("User Notification", "$2.00 has been added to your balance."),
                   check("the first is deleted once its popup closed",
                         [](ui::Window&) {
                             // At this point the second popup is open, so exactly one entry may be
                             // left. Two would mean the first was not deleted on closing, and none
                             // would mean that the second was deleted before the user had closed
                             // it.
                             if (get_notifications("ann").size() != 1) {
                                 throw ScriptFailure("the first notification is still waiting");
                             }
                         }),
                   close_window(),  // closed in another way: deleted all the same
                   expect_title(store_title()),
                   press(Qt::Key_Escape),
               });
    EXPECT_TRUE(get_notifications("ann").empty());
    // Opens the store again for the same user. With nothing left waiting, the store itself is
    // showing at once, with no popup before it.
    run_script([] { return window_store("ann", Mode::user); }, {
                                                                   expect_title(store_title()),
                                                                   press(Qt::Key_Escape),
                                                               });
}

// Two visits on the same storage. The first, with the question off, goes from Name to ID and
// stores that. The second must therefore open on ID, goes on to Barcode, and stores it only after
// the question has been confirmed.
TEST(WindowStore, UserLogOutAsksOnlyWhenSetAndStoresTheSearchMode) {
    init_store(0.0, 0);
    WindowResult result = run_script([] { return window_store("ann", Mode::user); },
                                     {
                                         press(Qt::Key_Tab),
                                         press(Qt::Key_Escape),  // leaves at once
                                     });
    EXPECT_EQ(result, logged_out);
    EXPECT_EQ(user_value("Search Mode"), Value{std::string("ID")});

    // Switches the question on without setting up storage again, so the search mode stored by the
    // first visit is still there for the second.
    set_value_table("Users", "Username", Value{std::string("ann")}, "Ask Log Out", Value{std::int64_t{1}});
    result = run_script([] { return window_store("ann", Mode::user); },
                        {
                            expect_text(mode, "ID"),
                            press(Qt::Key_Tab),
                            close_window(),
                            confirm_log_out_question(),
                            press(Qt::Key_Escape),
                            check("cancelled: nothing stored yet",
                                  [](ui::Window&) {
                                      // The window already shows Barcode here, but the log out was
                                      // cancelled. Storage has to keep ID until the window is
                                      // really left.
                                      if (user_value("Search Mode") != Value{std::string("ID")}) {
                                          throw ScriptFailure("the search mode was stored on Cancel");
                                      }
                                  }),
                            press(Qt::Key_Escape),
                            confirm_log_out_question(),
                            press(Qt::Key_Return),
                        });
    EXPECT_EQ(result, logged_out);
    EXPECT_EQ(user_value("Search Mode"), Value{std::string("Barcode")});
}

TEST(WindowStore, ProfileStoresTheSearchModeAndOpensTheProfile) {
    // The question is on by default here, yet End closes the window directly: going to the profile
    // is not logging out, so nothing is asked.
    init_store();
    const WindowResult result =
        run_script([] { return window_store("ann", Mode::user); }, {
                                                                       press(Qt::Key_Tab),
                                                                       press(Qt::Key_End),
                                                                   });
    // Unlike a log out, this result carries the username, telling the caller whose profile to
    // open.
    EXPECT_EQ(result, (WindowResult{WindowState::profile, "ann", Mode::user}));
    EXPECT_EQ(user_value("Search Mode"), Value{std::string("ID")});
}

// The sounds tell what each change of the text did: "click" for a newly selected item, "nope" when
// the only match is the one already selected, "scrape" when a selection is dropped. Two matches,
// as for "ch", select nothing and make no sound. The field holds "ch IPS" when the two spaces are
// added, so the first two Backspaces take those away silently and the third removes the S, which
// searches again.
TEST(WindowStore, NameSearchIgnoresSpacesAndCaseAndSelectsASingleMatch) {
    init_store();
    run_script([] { return window_store(std::nullopt, Mode::guest); },
               {
                   expect_sounds({"pop"}),
                   type(search, "ch"),
                   expect_rows(2, 0),  // Potato Chips, Chocolate
                   expect_sounds({}),
                   type(search, " "),  // a space changes no query
                   type(search, "I"),  // "chI" is the first query with one match
                   type(search, "P"),
                   type(search, "S"),
                   expect_rows(1, 0),
                   expect_sounds({"click", "nope", "nope"}),
                   expect_text(selection, " Potato Chips "),
                   expect_colour(selection, ui::colour_green),
                   expect_focus(search),
                   check("the only match is row 0",
                         [](ui::Window& window) {
                             // Column 1 is the name and column 2 the price, after the ID in column
                             // 0. Reading the cells proves which item is left, which the row count
                             // of 1 alone would not.
                             if (cell(window, 0, 1) != "Potato Chips" || cell(window, 0, 2) != "$1.25") {
                                 throw ScriptFailure("the narrowed table does not show Potato Chips");
                             }
                         }),
                   type(search, "  "),  // spaces only: no search, not even "nope"
                   expect_sounds({}),
                   press(Qt::Key_Backspace),
                   press(Qt::Key_Backspace),
                   expect_sounds({}),
                   press(Qt::Key_Backspace),  // "chIP": still the one match, chosen again
                   expect_sounds({"nope"}),
                   press(Qt::Key_Return),
                   expect_popup("Confirm Purchase", "Purchase x 1 \"Potato Chips\" for $1.25?"),
                   press(Qt::Key_Escape),
                   retype_search("o"),  // many matches: the selection goes
                   expect_sounds({"tick", "pop", "tick", "scrape"}),
                   expect_text(selection, "None"),
                   expect_colour(selection, ui::colour_grey28),
                   expect_selected(std::nullopt),
                   retype_search("zzz"),  // nothing selected before: nothing to drop
                   expect_rows(0, 0),
                   expect_sounds({}),
                   press(Qt::Key_Escape),
                   confirm_log_out_question(),
                   press(Qt::Key_Return),
               });
}

// IDs are compared as numbers, so the digits "007" select item 7 in row 6. The table is never
// narrowed in this mode: all 30 rows stay and the view scrolls to the match. Unlike in name mode,
// a failed search makes a "scrape" even when nothing was selected.
TEST(WindowStore, IdSearchSelectsScrollsAndClears) {
    init_store(0.0, 0, "ID");
    // A failed search treats the scroll position in two ways. A number without an item leaves it
    // alone, while text such as "7a" goes back to row 0. The number of twenty digits is beyond a
    // 64-bit integer but has to count as a number not found, so the view stays at row 21. That row
    // is the lowest start for the view: rows 21 to 29 fill it.
    run_script([] { return window_store("ann", Mode::user); },
               {
                   expect_sounds({"pop"}),
                   type(search, "0"),  // "0" and "00" find nothing and clear
                   type(search, "0"),
                   type(search, "7"),
                   expect_sounds({"scrape", "scrape", "click"}),
                   expect_text(selection, " Filler 7 "),
                   expect_selected(6),
                   expect_rows(30, 6),
                   retype_search("0"),  // a number no item has: cleared, scroll kept
                   expect_sounds({"scrape"}),
                   expect_selected(std::nullopt),
                   expect_text(selection, "None"),
                   expect_rows(30, 6),
                   retype_search("7"),
                   type(search, "a"),  // not a number: cleared and back to the top
                   expect_sounds({"click", "scrape"}),
                   expect_rows(30, 0),
                   retype_search("29"),  // near the end: the view stops at the last rows
                   expect_selected(28),
                   expect_rows(30, 21),
                   retype_search("99999999999999999999"),  // too long for any ID: not found
                   expect_selected(std::nullopt),
                   expect_rows(30, 21),
                   press(Qt::Key_Escape),
               });
}

// A code has to match as a whole and in letter case, so "abc123" finds nothing and "ABC123"
// selects Cola in row 1. Backspace then empties the field by removing the "x"; if an empty code
// were compared with items that have no barcode, Chocolate or a filler could be selected.
TEST(WindowStore, BarcodeSearchIsExactAndAScannerBuysAtOnce) {
    init_store(0.0, 0, "Barcode");
    run_script([] { return window_store("ann", Mode::user); },
               {
                   type(search, "abc123"),  // letter case differs: no match
                   expect_selected(std::nullopt),
                   expect_text(selection, "None"),
                   retype_search("ABC123"),
                   expect_selected(1),
                   expect_text(selection, " Cola "),
                   retype_search("x"),
                   expect_text(selection, "None"),
                   press(Qt::Key_Backspace),  // the empty code: items without a barcode never match
                   expect_selected(std::nullopt),
                   expect_text(selection, "None"),
                   act("a scanner types the code and Return before the window reads any of it",
                       [](ui::Window& window) {
                           // The keys go straight to the line edit within one step, so no other
                           // step gives the window time between the code and Return. Return must
                           // therefore act on the text just typed: the popup has to offer Cola,
                           // though nothing was selected before.
                           auto* line = qobject_cast<QLineEdit*>(window.widget(search));
                           // Selects what the field holds so that the typed code replaces it
                           // instead of being added to it.
                           line->selectAll();
                           QTest::keyClicks(line, "ABC123");
                           QTest::keyClick(line, Qt::Key_Return);
                       }),
                   expect_popup("Confirm Purchase", "Purchase x 1 \"Cola\" for $1.00?"),
                   press(Qt::Key_Escape),
                   expect_text(selection, " Cola "),
                   press(Qt::Key_Escape),
               });
}

// Three presses go from Name through ID and Barcode back to Name. Each change empties the search,
// which brings back all 30 rows after "potato" had narrowed them to one. A "scrape" joins the
// "tick" only for the first press, because only then is there a selection to drop.
TEST(WindowStore, TabCyclesTheModeAndResetsTheSearch) {
    init_store();
    run_script([] { return window_store(std::nullopt, Mode::guest); },
               {
                   type(search, "potato"),
                   expect_rows(1, 0),
                   expect_sounds({"pop", "click"}),
                   press(Qt::Key_Tab),
                   expect_sounds({"tick", "scrape"}),
                   expect_text(mode, "ID"),
                   expect_colour(mode, ui::colour_orange),
                   expect_text(search, ""),
                   expect_text(selection, "None"),
                   expect_focus(search),
                   expect_rows(30, 0),
                   press(Qt::Key_Tab),
                   expect_sounds({"tick"}),  // nothing was selected: no scrape
                   expect_text(mode, "Barcode"),
                   expect_colour(mode, ui::colour_purple),
                   press(Qt::Key_Tab),
                   expect_text(mode, "Name"),
                   expect_colour(mode, ui::colour_blue),
                   expect_focus(search),
                   expect_rows(30, 0),
                   expect_selected(std::nullopt),
                   press(Qt::Key_Escape),
                   confirm_log_out_question(),
                   press(Qt::Key_Return),
               });
}

TEST(WindowStore, ClickingRowsSelectsReadsThePictureAndClickingAgainSaysNope) {
    init_store();
    const QByteArray picture = item_picture();
    // Only Cola gets a picture, so the test meets all three previews: the one for no selection,
    // Cola's own, and the one for an item without a picture, seen on Chocolate in row 2.
    set_value_table("Items", "ID", Value{std::int64_t{2}}, "Image", Value{to_blob(picture)});
    // A second click on the selected row answers "nope" and keeps the selection; it doesn't toggle
    // it off. Focus returns to the search field after a click, so typing can go on at once.
    run_script([] { return window_store(std::nullopt, Mode::guest); },
               {
                   expect_picture(ui::picture_data("preview_no_selection"), "preview_no_selection"),
                   expect_sounds({"pop"}),
                   click_row(table, 1),
                   expect_sounds({"click"}),
                   expect_text(selection, " Cola "),
                   expect_picture(picture, "Cola's picture"),
                   expect_focus(search),
                   click_row(table, 1),
                   expect_sounds({"nope"}),
                   expect_selected(1),
                   expect_text(selection, " Cola "),
                   click_row(table, 2),
                   expect_sounds({"click"}),
                   expect_picture(ui::picture_data("preview_no_image"), "preview_no_image"),
                   retype_search("o"),  // several matches: the selection is dropped
                   expect_sounds({"scrape"}),
                   expect_picture(ui::picture_data("preview_no_selection"), "preview_no_selection"),
                   press(Qt::Key_Escape),
                   confirm_log_out_question(),
                   press(Qt::Key_Return),
               });
}

// Typing into a display field must neither change its text nor end up in the search, and it must
// hand the focus back to the search field.
TEST(WindowStore, DisplayFieldsPutTheirTextBack) {
    // A balance below zero gives the money field a text and a colour that differ from those of a
    // zero balance, so a field put back to a default would be noticed.
    init_store(-3.0);
    // Selects Potato Chips first, so that the selection field has a text of its own to restore
    // rather than "None". The script is built step by step because the same three steps repeat for
    // every field.
    Script script{click_row(table, 0)};
    struct Field {
        ui::Key key;
        std::string text;  // what it shows again after typing into it
    };
    for (const Field& field : {Field{.key = selection, .text = " Potato Chips "},
                               Field{.key = mode, .text = "Name"}, Field{.key = money, .text = "-$3.00"}}) {
        script.push_back(type(field.key, "xy"));
        script.push_back(expect_text(field.key, field.text));
        script.push_back(expect_focus(search));
    }
    // The colours have to survive the typing as well as the texts. The empty search shows that no
    // "xy" was passed on to it.
    script.push_back(expect_colour(selection, ui::colour_green));
    script.push_back(expect_colour(money, ui::colour_red));
    script.push_back(expect_text(search, ""));
    // The question is on by default in init_store, so leaving takes Escape, the question and
    // Return.
    script.push_back(press(Qt::Key_Escape));
    script.push_back(confirm_log_out_question());
    script.push_back(press(Qt::Key_Return));
    run_script([] { return window_store("ann", Mode::user); }, script);
}
