// What the administrator's and a user's own windows leave in the journal, driven as a person would: each
// confirmed change one whole entry naming who made it, a cancelled or refused one none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/journal.h"
#include "entry/profile_keys.h"
#include "users_fixture.h"

using namespace ui::testing;
using namespace users_fixture;

namespace {

// The entries without their ID, date and time, oldest first.
Rows journal_rows() {
    // The journal hands its rows over newest first, so walking them in reverse gives the order in
    // which the changes were made.
    Rows rows = get_data_journal();
    Rows entries;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // Skipping three cells drops the ID, date and time, which differ from run to run. A row
        // must have at least those three cells for this to be valid.
        entries.emplace_back(row->begin() + 3, row->end());
    }
    return entries;
}

// Builds the five cells that journal_rows() leaves of a row. The person concerned is fixed as Ann,
// so an entry about Bob would match none of these, and an omitted old or new value stays an empty
// Value.
Row entry(const std::string& who, const std::string& action, const Value& old_value = {},
          const Value& new_value = {}) {
    return {who, action, std::string("Ann Lee (ann)"), old_value, new_value};
}

const std::string balance_question = "Set the selected user's balance to $2.50?";

}  // namespace

TEST(WindowJournal, TheUsersWindowJournalsWhatItChangesAndNothingItDoesNot) {
    // Bob is there so that the search for "lee" has someone to leave out. Ann starts in debt,
    // which makes the old balance in the first entry -$4.00.
    add_users({{"Ann", "Lee", "ann", -4.0}, {"Bob", "Jones", "bob"}});
    const WindowResult result = run_script(
        window_users,
        {type(search, "lee"),
         expect_text(selection, " Ann Lee (ann) "),
         pick(property, "Balance"),
         retype(value, "2.50"),
         press(Qt::Key_Return),
         expect_popup("Confirm User Property", balance_question),
         press(Qt::Key_Escape),  // cancelled: nothing
         retype(value, "2.50"),
         press(Qt::Key_Return),
         expect_popup("Confirm User Property", balance_question),
         press(Qt::Key_Return),
         expect_popup("User Property Set", "The selected user's balance has been set to $2.50."),
         press(Qt::Key_Return),
         retype(value, "2.50"),
         press(Qt::Key_Return),
         expect_popup("Invalid Input", "The balance entered is already in use."),  // nothing
         press(Qt::Key_Return),
         pick(property, "Payment"),
         retype(value, "1"),
         press(Qt::Key_Return),
         expect_popup("Confirm Payment", "Add $1.00 to the selected user's balance?"),
         press(Qt::Key_Return),  // in History, so not journaled
         expect_popup("Payment Accepted", "$1.00 was added to the selected user's balance."),
         press(Qt::Key_Return),
         pick(property, "Locked"),
         pick(value_combo, "True"),
         press(Qt::Key_Return),
         expect_popup("Confirm User Property", "Set the selected user's locked status to \"True\"?"),
         press(Qt::Key_Return),
         expect_popup("User Property Set", "The selected user's locked status has been set to \"True\"."),
         press(Qt::Key_Return),
         press(Qt::Key_End)});
    // End leaves the window for the store as Ann while the mode stays admin, which is what the
    // "Logged In As User" entry records.
    EXPECT_EQ(result, (WindowResult{WindowState::store, "ann", Mode::admin}));
    // Comparing the whole list also proves the absences: the escaped balance, the repeated $2.50
    // and the payment would each show up as an extra row.
    EXPECT_EQ(journal_rows(),
              (Rows{entry("Admin", "Balance Set", std::string("-$4.00"), std::string("$2.50")),
                    entry("Admin", "Locked Set", std::string("False"), std::string("True")),
                    entry("Admin", "Logged In As User")}));

    // Runs on the same storage, so the journal already holds the three entries above and only its
    // last row is looked at.
    run_script(window_users,
               {type(search, "lee"), press(Qt::Key_Delete),
                expect_popup("Confirm Delete User", "Delete the selected user?"), press(Qt::Key_Return),
                expect_popup("User Deleted", "The selected user has been deleted."), press(Qt::Key_Return),
                press(Qt::Key_Escape)});
    // The deleted user's last balance is kept as the old value: -$4.00 was set to $2.50, and the
    // $1.00 payment made it $3.50. The payment thus counts here although it has no entry of its
    // own.
    EXPECT_EQ(journal_rows().back(), entry("Admin", "User Deleted", std::string("$3.50")));
}

// The Profile's Save is the user's own: the entries name the username, the password only as set.
TEST(WindowJournal, TheProfileJournalsTheUsersOwnChangesUnderTheUsername) {
    add_users({{"Ann", "Lee", "ann"}});
    run_script(
        [] { return window_profile("ann"); },
        {type(keys::profile::new_password, "hunter2"), type(keys::profile::confirm_password, "hunter2"),
         pick(keys::profile::ask_log_out, "False"), press(Qt::Key_Return),
         expect_popup("Password Set", "Your new password has been set."), press(Qt::Key_Return),
         expect_popup("Ask Log Out Set", "Your ask log out preference has been set to \"False\"."),
         press(Qt::Key_Return), press(Qt::Key_Escape)});
    // One Save gives two entries, in the order of the popups. The password entry has both values
    // empty, so neither the old nor the new password can be read from the journal.
    EXPECT_EQ(journal_rows(),
              (Rows{entry("ann", "Password Set"),
                    entry("ann", "Ask Log Out Set", std::string("True"), std::string("False"))}));
}
