// The Users window: its layout, the search, the selection, the Property and Value fields, Log In, Delete.
#include <gtest/gtest.h>

#include "users_fixture.h"

using namespace ui::testing;
using namespace users_fixture;

namespace {

// Sorted as the window lists them: Ann Lee, Bob Jones, Mary Ann Smith.
void add_three_users() {
    // They are added in another order than the window lists them, so a test that finds Ann in row
    // 0 also shows that the rows are sorted. Bob is the locked one, and the balances cover a
    // credit, a debt and zero.
    add_users({{"Mary Ann", "Smith", "mary", 2.5},
               {"Ann", "Lee", "ann", -4.0},
               {"Bob", "Jones", "bob", 0.0, 1, 0, "Barcode"}});
}

// The three actions that need a user share this popup title and differ just in the text.
Step expect_missing_selection(const std::string& text) {
    return expect_popup("Missing Selection", text);
}

}  // namespace

// With no users there is nothing to select, so End, Delete and Return must each answer with a
// popup and leave the window open.
TEST(WindowUsers, EmptyListReportsMissingSelectionForLogInDeleteAndSave) {
    init_storage();
    // The Property field starts on First Name, so the plain input is visible and the combo hidden.
    // Each popup is closed with Return before the next key is sent, since that key would otherwise
    // go to the popup. The Return after the second popup has been closed is the one that asks to
    // save.
    const WindowResult result =
        run_script(window_users, {
                                     expect_title(users_title),
                                     check("the window's size",
                                           [](ui::Window& window) {
                                               // Throwing leaves the step at once, unlike the
                                               // EXPECT checks in the tests below, which record a
                                               // failure and go on.
                                               if (!(window.size() == ui::Size{1910, 966})) {
                                                   throw ScriptFailure("wrong size");
                                               }
                                           }),
                                     expect_text(selection, "None"),
                                     expect_colour(selection, ui::colour_grey28),
                                     expect_text(property, "First Name"),
                                     expect_visible(value, true),
                                     expect_visible(value_combo, false),
                                     expect_text(value_combo, ""),
                                     expect_focus(search),
                                     expect_usernames({}),
                                     expect_sounds({"pop"}),
                                     press(Qt::Key_End),
                                     expect_missing_selection("A user must be selected to log in."),
                                     expect_sounds({"tick", "pop"}),
                                     press(Qt::Key_Return),
                                     press(Qt::Key_Delete),
                                     expect_missing_selection("A user must be selected to delete."),
                                     press(Qt::Key_Return),
                                     press(Qt::Key_Return),
                                     expect_missing_selection("A user must be selected to save."),
                                     press(Qt::Key_Return),
                                     expect_title(users_title),
                                     close_window(),
                                 });
    // Closing the window yields the plain way back, with no user logged in by the refused End.
    EXPECT_EQ(result, went_back);
}

TEST(WindowUsers, TableShowsTheCleanedUsersFormatted) {
    add_three_users();
    run_script(window_users, {
                                 expect_usernames({"ann", "bob", "mary"}),
                                 check("the cells of Bob's row",
                                       [](ui::Window& window) {
                                           // Bob is row 1, between Ann and Mary Ann. The stored 1
                                           // and 0 appear as True and False, and the balance as a
                                           // dollar amount with two decimals.
                                           const std::vector<std::string> expected{
                                               "Bob", "Jones", "bob", "True", "False", "Barcode", "$0.00"};
                                           // The column number is added to the message, so a
                                           // failure tells which cell is wrong.
                                           for (int column = 0; column < 7; ++column) {
                                               EXPECT_EQ(cell(window, 1, column), expected[column]) << column;
                                           }
                                           // Ann's debt is stored as -4.0; the minus goes before
                                           // the dollar sign.
                                           EXPECT_EQ(cell(window, 0, 6), "-$4.00");
                                       }),
                                 press(Qt::Key_Escape),
                             });
}

// Both the query and the names are lowered and stripped of spaces, and the query may then appear
// anywhere in the first name, the last name or the username, each looked at separately.
TEST(WindowUsers, SearchMatchesEachNameOnItsOwnInLowerCaseWithoutSpaces) {
    // Carl can be found by "ann" and "lee" through his username alone. Émile has a letter beyond
    // ASCII and a username in capitals, so lowering has to work for both.
    add_users({{"Mary Ann", "Smith", "mary"},
               {"Ann", "Lee", "ann"},
               {"Bob", "Jones", "bob"},
               {"Émile", "Zola", "EZ"},
               {"Carl", "Moe", "xannleex"}});
    struct Case {
        std::string typed;
        std::vector<std::string> usernames;  // the users shown, in the table's order
    };
    // "y a n n" becomes "yann", which is inside "maryann". "annsmith" finds nobody, because it
    // would have to run from Mary Ann's first name into her last. The empty query shows everyone,
    // in order of first name, with É after the plain letters.
    const std::vector<Case> cases{
        {.typed = "ANN",
         .usernames = {"ann", "xannleex", "mary"}},  // a first name, a first name with a space, a username
        {.typed = "lee", .usernames = {"ann", "xannleex"}},
        {.typed = "annlee",
         .usernames = {"xannleex"}},  // first and last name run together: only a username holds it
        {.typed = "maryann", .usernames = {"mary"}},
        {.typed = "mary ann", .usernames = {"mary"}},
        {.typed = "y a n n", .usernames = {"mary"}},
        {.typed = "annsmith", .usernames = {}},
        {.typed = "éMILE", .usernames = {"EZ"}},
        {.typed = "ez", .usernames = {"EZ"}},
        {.typed = "", .usernames = {"ann", "bob", "xannleex", "mary", "EZ"}},
    };
    // One script in one window covers all the cases, so each list also has to recover the users
    // that the query before had hidden.
    Script script;
    for (const Case& c : cases) {
        script.push_back(retype(search, c.typed));
        script.push_back(expect_usernames(c.usernames));
    }
    script.push_back(press(Qt::Key_Escape));
    run_script(window_users, script);
}

// The sounds tell the outcomes apart: "click" for a new selection, "nope" for the one already held
// and "scrape" for a selection that was dropped.
TEST(WindowUsers, ASingleMatchIsSelectedAndAChangedSearchDropsTheSelection) {
    add_three_users();
    // Each expect_sounds takes the sounds played since the last one, so the empty list after the
    // typed space proves that nothing happened at all. "lee" and "l" both match Ann alone, which
    // keeps her selected; "a" also matches Mary Ann, and with two matches the selection and its
    // value are cleared.
    run_script(window_users, {
                                 expect_sounds({"pop"}),
                                 type(search, "lee"),
                                 expect_usernames({"ann"}),
                                 expect_highlighted({0}),
                                 expect_text(selection, " Ann Lee (ann) "),
                                 expect_colour(selection, ui::colour_green),
                                 expect_text(value, "Ann"),
                                 expect_sounds({"click"}),
                                 type(search, " "),  // the query stays the same: nothing happens
                                 expect_sounds({}),
                                 expect_highlighted({0}),
                                 retype(search, "l"),  // a new query, the same single match
                                 expect_sounds({"nope"}),
                                 expect_text(selection, " Ann Lee (ann) "),
                                 retype(search, "a"),
                                 expect_usernames({"ann", "mary"}),
                                 expect_highlighted({}),
                                 expect_sounds({"scrape"}),
                                 expect_text(selection, "None"),
                                 expect_colour(selection, ui::colour_grey28),
                                 expect_text(value, ""),
                                 expect_focus(search),
                                 press(Qt::Key_Escape),
                             });
}

// Choosing the selected row again does not count as a change, yet it fills the Value field from
// the stored user once more, and so throws away what was typed over it.
TEST(WindowUsers, ChoosingRowsSelectsAndChoosingTheSameRowAgainRefillsTheValue) {
    add_three_users();
    // Rows are counted from 0 in the sorted list: 1 is Bob and 2 is Mary Ann. The focus is back in
    // the Search field after a choice, so a new search can be typed at once.
    run_script(window_users, {
                                 expect_sounds({"pop"}),
                                 click_row(table, 1),
                                 expect_sounds({"click"}),
                                 expect_text(selection, " Bob Jones (bob) "),
                                 expect_text(value, "Bob"),
                                 expect_focus(search),
                                 type(value, "typed over"),
                                 click_row(table, 1),
                                 expect_sounds({"nope"}),
                                 expect_text(value, "Bob"),
                                 click_row(table, 2),
                                 expect_sounds({"click"}),
                                 expect_text(value, "Mary Ann"),
                                 type(selection, "x"),  // a display field: the label comes back
                                 expect_text(selection, " Mary Ann Smith (mary) "),
                                 expect_focus(search),
                                 press(Qt::Key_Escape),
                             });
}

// Locked has two possible values and uses the combo, while the other properties tried here use the
// input. Just one of the two is visible at a time, and either is filled from the selected user
// whenever the property or the selection changes.
TEST(WindowUsers, PropertyChoicesShowTheInputOrTheComboFilledForTheSelection) {
    add_three_users();
    // Bob is locked, so picking "True" is no change and gives "nope", while "False" differs and
    // gives "tick". That choice is not saved, which shows when Locked is picked again and "True"
    // comes back. The later list of four sounds is the click on Ann's row followed by the picks of
    // Last Name, Payment and Locked.
    run_script(window_users, {
                                 expect_sounds({"pop"}),
                                 pick(property, "Locked"),  // without a selection: the combo, empty
                                 expect_sounds({"tick"}),
                                 expect_visible(value, false),
                                 expect_visible(value_combo, true),
                                 expect_text(value_combo, ""),
                                 click_row(table, 1),
                                 expect_sounds({"click"}),
                                 expect_text(value_combo, "True"),
                                 pick(value_combo, "True"),
                                 expect_sounds({"nope"}),
                                 pick(value_combo, "False"),
                                 expect_sounds({"tick"}),
                                 expect_focus(search),
                                 pick(property, "Locked"),  // the same property again: refilled
                                 expect_sounds({"nope"}),
                                 expect_text(value_combo, "True"),
                                 pick(property, "Balance"),
                                 expect_sounds({"tick"}),
                                 expect_visible(value, true),
                                 expect_visible(value_combo, false),
                                 expect_text(value, "$0.00"),
                                 click_row(table, 0),
                                 expect_text(value, "-$4.00"),
                                 pick(property, "Last Name"),
                                 expect_text(value, "Lee"),
                                 pick(property, "Payment"),
                                 expect_text(value, ""),
                                 expect_focus(search),
                                 pick(property, "Locked"),
                                 expect_text(value_combo, "False"),
                                 expect_sounds({"click", "tick", "tick", "tick"}),
                                 type(search, "zzz"),  // the selection goes, and the status with it
                                 expect_sounds({"scrape"}),
                                 expect_text(value_combo, ""),
                                 pick(value_combo, "False"),  // nothing remembered: any status is new
                                 expect_sounds({"tick"}),
                                 press(Qt::Key_Escape),
                             });
}

// Neither the lock nor a debt of a million dollars stops this log in, and no popup comes between
// End and the store.
TEST(WindowUsers, LogInOpensTheStoreForALockedUserBeyondTheDebtLimit) {
    add_users({{"Ann", "Lee", "ann", -1'000'000.0, 1}});
    // The script needs no closing step, because logging in ends the window by itself.
    const WindowResult result = run_script(window_users, {
                                                             type(search, "ann"),
                                                             expect_text(selection, " Ann Lee (ann) "),
                                                             press(Qt::Key_End),
                                                         });
    // The result names the window to open next, the username to open it for and the admin mode, so
    // the store can tell this log in from the user's own.
    EXPECT_EQ(result, (WindowResult{WindowState::store, "ann", Mode::admin}));
}

// Goes through the deletion twice, first cancelled and then confirmed, to show that nothing
// changes before the question is answered with yes.
TEST(WindowUsers, DeleteTakesTheNotificationsAlongKeepsTheHistoryAndShowsEveryoneUnselected) {
    add_three_users();
    append_notifications("ann", 0, 5.0);
    // Bob's notification must survive, which shows that the deletion goes by username and does not
    // empty the table.
    append_notifications("bob", 0, 1.0);
    // The history names the user by a label in plain text, so the entry still makes sense once the
    // user's row is gone.
    append_history(
        {.user = "Ann Lee (ann)", .mode = "Admin", .action = "Payment", .description = "$5.00 added"});
    // The first question is raised by the Delete key and the second by the button, so both ways
    // are covered. The ten sounds are: "pop" on opening, "click" for the selection, "tick" and
    // "pop" for the question, "tick" for its cancelling, "tick" and "pop" for the second question,
    // "tick" and "pop" for the confirmation with its report, and "tick" for closing that.
    run_script(
        window_users,
        {
            type(search, "lee"),
            expect_text(selection, " Ann Lee (ann) "),
            press(Qt::Key_Delete),  // from inside the Search field
            expect_popup("Confirm Delete User", "Delete the selected user?"),
            press(Qt::Key_Escape),  // Cancel: nothing changes
            expect_usernames({"ann"}),
            expect_text(selection, " Ann Lee (ann) "),
            expect_focus(search),
            click(keys::users::delete_user),
            press(Qt::Key_Return),
            expect_popup("User Deleted", "The selected user has been deleted."),
            check("the user's row and notifications are gone, the History row stays",
                  [](ui::Window&) {
                      // This runs while the report is still open, so the deletion must already be
                      // stored by then. Of three users two remain.
                      EXPECT_EQ(get_data_table("Users").size(), 2U);
                      EXPECT_TRUE(get_notifications("ann").empty());
                      EXPECT_EQ(get_notifications("bob").size(), 1U);
                      EXPECT_EQ(get_data_table("History").size(), 1U);
                  }),
            press(Qt::Key_Return),
            expect_usernames({"bob", "mary"}),
            expect_highlighted({}),
            expect_text(search, ""),
            expect_text(selection, "None"),
            expect_colour(selection, ui::colour_grey28),
            expect_text(value, ""),
            expect_focus(search),
            expect_sounds({"pop", "click", "tick", "pop", "tick", "tick", "pop", "tick", "pop", "tick"}),
            type(search, "b"),  // the query was cleared: one letter narrows again
            expect_usernames({"bob"}),
            press(Qt::Key_Escape),
        });
}
