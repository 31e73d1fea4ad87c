/*
 * Runs window_profile for the user ann and checks both what the window shows and what ends up in
 * the Users table. Each test starts from init_profile, plays a script of typing, picks, clicks and
 * popups, then reads the row back or logs in with authenticate_user. The password and the ask log
 * out preference are two separate changes made by one save: either can succeed, fail or be left
 * alone without deciding the other. The last test follows the way from the profile to the user's
 * purchases.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/popup_seen.h"
#include "data/data.h"
#include "data/operations.h"
#include "entry/profile_keys.h"
#include "testing/test_driver.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

namespace key = keys::profile;

const Value ann{std::string("ann")};

// Ann's row has to exist before her preference can be set. The preference is stored as an integer,
// which the window shows as "False" for 0 and "True" for 1.
void init_profile(std::int64_t ask = 1) {
    init_storage();
    append_users("Ann", "Lee", "ann", "secret");
    set_value_table("Users", "Username", ann, "Ask Log Out", Value{ask});
}

// Reads the table itself and not the window, so a test sees what was saved and not just what is
// displayed.
Value stored(const std::string& property) {
    return get_value_table("Users", "Username", ann, property);
}

// The popups are compared with these texts word for word, so new wording in the window has to be
// copied here.
const std::string no_change = "No changes have been made to your profile.";
const std::string blank = "Both password fields must be filled to set your new password.";
const std::string space = "Your new password must not contain any spaces.";
const std::string mismatch = "Your new password and new password confirmation must match.";
const std::string same = "Your new password is already in use.";

}  // namespace

// The focus starts in the new password field, and Return saves from there. With both fields empty
// and the preference untouched there is nothing to store, so the popup says so and the window
// stays open until it is closed.
TEST(WindowProfile, OpensOnTheStoredPreferenceAndSavingNothingSaysNoChange) {
    init_profile(0);
    const WindowState result =
        run_script([] { return window_profile("ann"); }, {
                                                             expect_title(ui::main_title("Profile")),
                                                             expect_text(key::ask_log_out, "False"),
                                                             expect_text(key::new_password, ""),
                                                             expect_focus(key::new_password),
                                                             expect_sounds({"pop"}),
                                                             press(Qt::Key_Return),
                                                             expect_popup("No Change", no_change),
                                                             press(Qt::Key_Return),
                                                             close_window(),
                                                         });
    EXPECT_EQ(result, WindowState::store);
}

// Picking the choice already shown plays "nope" and a real change plays "tick". After the save the
// stored value is the new point of comparison, so a second Return reports no change although the
// window opened on "True".
TEST(WindowProfile, OnlyTheChoiceChangedStoresItAndTheNextStoreDoesNotAsk) {
    init_profile(1);
    run_script([] { return window_profile("ann"); },
               {
                   pick(key::ask_log_out, "True"),  // the choice already shown
                   expect_sounds({"pop", "nope"}),
                   pick(key::ask_log_out, "False"),
                   expect_sounds({"tick"}),
                   expect_text(key::ask_log_out, "False"),
                   click(key::save),
                   expect_popup("Ask Log Out Set", "Your ask log out preference has been set to \"False\"."),
                   press(Qt::Key_Return),
                   press(Qt::Key_Return),  // saved already: nothing left to change
                   expect_popup("No Change", no_change),
                   press(Qt::Key_Return),
                   press(Qt::Key_Escape),
               });
    // The table holds the integer 0, not the text "False" that the popup quotes.
    EXPECT_EQ(stored("Ask Log Out"), Value{std::int64_t{0}});
    // Escape is the whole script: with the preference at 0 the store must go straight to Welcome.
    // A question here would keep the window from closing on that one key.
    const WindowResult result = run_script([] { return window_store("ann", Mode::user); },
                                           {
                                               press(Qt::Key_Escape),  // no question
                                           });
    EXPECT_EQ(result, (WindowResult{WindowState::welcome, std::nullopt, Mode::user}));
}

// Messages are listed in the order they must appear, and one save can raise two: "pass word" with
// an empty confirmation reports the blank field and then the space, but no mismatch as well.
// "fresh" against "frEsh" shows that the two fields are compared by case.
TEST(WindowProfile, PasswordProblemsAreReportedAndNothingIsStored) {
    struct Case {
        std::string typed_new, typed_confirm;
        std::vector<tests::Popup> messages;
    };
    const std::vector<Case> cases{
        {.typed_new = "fresh",
         .typed_confirm = "",
         .messages = {{.title = "Incomplete Form", .text = blank}}},
        {.typed_new = "",
         .typed_confirm = "fresh",
         .messages = {{.title = "Incomplete Form", .text = blank}}},
        {.typed_new = "secret",
         .typed_confirm = "secret",
         .messages = {{.title = "Invalid Input", .text = same}}},
        {.typed_new = "pass word",
         .typed_confirm = "pass word",
         .messages = {{.title = "Invalid Input", .text = space}}},
        {.typed_new = "pass word",
         .typed_confirm = "",
         .messages = {{.title = "Incomplete Form", .text = blank},
                      {.title = "Invalid Input", .text = space}}},
        {.typed_new = "fresh",
         .typed_confirm = "frEsh",
         .messages = {{.title = "Invalid Input", .text = mismatch}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed_new + " / " + c.typed_confirm);
        // Called without an argument, so the preference starts at 1, the value checked at the end
        // of the case.
        init_profile();
        // Keeps the stored text itself, so the check below notices any rewrite of the field and
        // not just a password that no longer works.
        const std::string before = std::get<std::string>(stored("Password"));
        Script script;
        // An empty entry means the field is left untouched, which is the same as blank since both
        // fields open empty.
        if (!c.typed_new.empty()) {
            script.push_back(type(key::new_password, c.typed_new));
        }
        if (!c.typed_confirm.empty()) {
            script.push_back(type(key::confirm_password, c.typed_confirm));
        }
        script.push_back(press(Qt::Key_Return));
        for (const tests::Popup& message : c.messages) {
            script.push_back(expect_popup(message.title, message.text));
            // Closes the popup, so the next one, or the form, can be reached.
            script.push_back(press(Qt::Key_Return));
        }
        // After a refusal both fields are emptied and the focus is back on the first, ready for
        // another try.
        script.push_back(expect_text(key::new_password, ""));
        script.push_back(expect_text(key::confirm_password, ""));
        script.push_back(expect_focus(key::new_password));
        script.push_back(press(Qt::Key_Escape));
        run_script([] { return window_profile("ann"); }, script);
        EXPECT_EQ(stored("Password"), Value{before});
        EXPECT_EQ(stored("Ask Log Out"), Value{std::int64_t{1}});
        // The path is relative to the working directory. Without this the next init_profile would
        // add ann on top of this case's data.
        std::filesystem::remove_all("Data");
    }
}

// The password is refused first, then the preference is saved and reported, so an error in one
// half of the form does not hold back the other.
TEST(WindowProfile, MismatchStillStoresTheChangedPreference) {
    init_profile(1);
    run_script([] { return window_profile("ann"); },
               {
                   type(key::new_password, "one"),
                   type(key::confirm_password, "two"),
                   pick(key::ask_log_out, "False"),
                   press(Qt::Key_Return),
                   expect_popup("Invalid Input", mismatch),
                   press(Qt::Key_Return),
                   expect_popup("Ask Log Out Set", "Your ask log out preference has been set to \"False\"."),
                   press(Qt::Key_Return),
                   press(Qt::Key_Escape),
               });
    EXPECT_EQ(stored("Ask Log Out"), Value{std::int64_t{0}});
    EXPECT_TRUE(authenticate_user("ann", "secret"));
}

// Everything is filled in correctly here, so only the missing save can keep the old preference and
// password in place.
TEST(WindowProfile, GoBackDropsUnsavedChanges) {
    init_profile(1);
    const WindowState result =
        run_script([] { return window_profile("ann"); }, {
                                                             type(key::new_password, "fresh"),
                                                             type(key::confirm_password, "fresh"),
                                                             pick(key::ask_log_out, "False"),
                                                             press(Qt::Key_Escape),
                                                         });
    EXPECT_EQ(result, WindowState::store);
    EXPECT_EQ(stored("Ask Log Out"), Value{std::int64_t{1}});
    EXPECT_TRUE(authenticate_user("ann", "secret"));
}

// The password popup comes before the preference popup. Typing "fresh" a second time in the same
// window is refused as already in use, so the comparison has to be with the password just stored,
// not with the one read when the window opened.
TEST(WindowProfile, ANewPasswordIsStoredHashedAndBothChangesAreReportedInOrder) {
    init_profile(0);
    run_script([] { return window_profile("ann"); },
               {
                   type(key::new_password, "fresh"),
                   type(key::confirm_password, "fresh"),
                   pick(key::ask_log_out, "True"),
                   click(key::save),
                   expect_popup("Password Set", "Your new password has been set."),
                   press(Qt::Key_Return),
                   expect_popup("Ask Log Out Set", "Your ask log out preference has been set to \"True\"."),
                   press(Qt::Key_Return),
                   expect_text(key::new_password, ""),
                   type(key::new_password, "fresh"),  // now the current one
                   type(key::confirm_password, "fresh"),
                   press(Qt::Key_Return),
                   expect_popup("Invalid Input", same),
                   press(Qt::Key_Return),
                   press(Qt::Key_Escape),
               });
    const std::string password = std::get<std::string>(stored("Password"));
    // Searching backwards from position 0 can match nowhere but at the start, so a result of 0
    // means the text begins with the Argon2id marker.
    EXPECT_EQ(password.rfind("$argon2id$", 0), 0U) << password;
    EXPECT_TRUE(authenticate_user("ann", "fresh"));
    EXPECT_FALSE(authenticate_user("ann", "secret"));
    EXPECT_EQ(stored("Ask Log Out"), Value{std::int64_t{1}});
}

// End lists the user's own purchases, through the purchases' record: a purchase of another user is not
// there, whatever its row says. With none, a popup says so.
TEST(WindowProfile, MyPurchasesListsOnlyTheUsersOwn) {
    init_profile(1);
    append_users("Bob", "Ray", "bob", "secret");
    // The item just added is addressed by ID 1 below, which holds because the storage is fresh. A
    // stock of 10 covers the three pieces sold.
    append_items();
    set_value_table("Items", "ID", Value{std::int64_t{1}}, "Name", Value{std::string("Cola")});
    set_value_table("Items", "ID", Value{std::int64_t{1}}, "Price", Value{1.5});
    set_value_table("Items", "ID", Value{std::int64_t{1}}, "Stock", Value{std::int64_t{10}});
    // Both purchases are made while the profile window is already open, after it has reported
    // none, so the list must be read when it is asked for and not when the window opens.
    run_script([] { return window_profile("ann"); },
               {
                   press(Qt::Key_End),
                   expect_popup("No Purchases", "You have not made any purchases yet."),
                   press(Qt::Key_Return),
                   act("ann buys 2, bob 1",
                       [](ui::Window&) {
                           purchase_item({.username = "ann", .item_identifier = 1, .quantity = 2});
                           purchase_item({.username = "bob", .item_identifier = 1, .quantity = 1});
                       }),
                   click(key::my_purchases),
                   expect_title(ui::main_title("My Purchases")),
                   check("ann's purchase alone",
                         [](ui::Window& window) {
                             const auto rows = window.table_rows(key::purchases);
                             // The row count is tested first, so rows[0] is not touched when the
                             // list is empty. Ann's 2 pieces at 1.50 make $3.00; bob's single
                             // piece would add a second row.
                             if (rows.size() != 1 || rows[0][2] != "Cola" || rows[0][3] != "2" ||
                                 rows[0][4] != "$3.00" || rows[0][5] != "-$3.00") {
                                 throw ScriptFailure("My Purchases does not list ann's purchase alone");
                             }
                         }),
                   press(Qt::Key_Escape),
                   expect_title(ui::main_title("Profile")),
                   press(Qt::Key_Escape),
               });
}
