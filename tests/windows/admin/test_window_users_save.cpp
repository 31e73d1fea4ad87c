// Save in the Users window: every branch's checks, confirmations and writes, the refresh that keeps the
// user selected, payments with their History row and notifications.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "store/table_cells.h"
#include "users_fixture.h"

using namespace ui::testing;
using namespace users_fixture;

namespace {

// Ann Lee (ann) owes four dollars; Bob Jones (bob) is there so that a search can leave her out.
void add_ann_and_bob(double balance = -4.0) {
    // Ann's row is the one the scripts act on, so her balance is the only parameter; Bob's is left
    // to the default of the fixture. Searching for "lee" matches Ann's last name and nothing of
    // Bob's, which makes her row 0 of the narrowed table.
    add_users({{"Ann", "Lee", "ann", balance}, {"Bob", "Jones", "bob"}});
}

// With none the script expects no question at all, so a Save that asks one shows up as the wrong
// popup or title. With confirm it answers by Return, with cancel by Escape.
enum class Answer { none, confirm, cancel };

// One attempt to save a single property of Ann, starting from a balance of -4.00, with what must
// be seen and stored afterwards. The tables below fill it with designated initialisers, which
// C++20 accepts only in declaration order, so moving a field here breaks them. Fields left out
// keep their defaults: a refusal omits the question, a cancelled Save omits the outcome popup.
struct SaveCase {
    std::string property;
    std::string typed;
    Answer answer = Answer::none;  // of the confirmation question, when one comes
    // Read only when answer is not none, so a case with a question has to set both, or the script
    // would wait for an empty title and text.
    std::string question{};        // its title and text
    std::string question_text{};
    std::string title{};  // the popup that reports the outcome; none when empty
    std::string text{};
    // Not necessarily the same as property: a payment has no column to look at, so its cases name
    // Balance here.
    std::string column;  // what is stored afterwards
    Value stored;
    std::string value_after;  // the Value input afterwards, and whether its text is highlighted
    bool highlighted = false;
};

// Turns a case into the steps run_script plays: find Ann, choose the property, type and save,
// answer the question if there is one, dismiss the report if there is one, then check what the
// window shows. The optional parts are appended only when the case describes them, so one function
// serves refused, confirmed and cancelled Saves.
Script save_script(const SaveCase& c) {
    // Typing the query is enough to select Ann, without a click, because she is the only match.
    // The label carries a space at either end.
    Script script{type(search, "lee"), expect_text(selection, " Ann Lee (ann) ")};
    // First Name is expected to be chosen already when the window opens, so those cases go
    // straight to the Value input and would fail if the starting property changed.
    if (c.property != "First Name") {
        script.push_back(pick(property, c.property));
    }
    // The input already holds the current value for the name and balance cases, so the text has to
    // replace it and not be added to it.
    script.push_back(retype(value, c.typed));
    script.push_back(press(Qt::Key_Return));
    // The question must come before any report, and its wording is checked before it is answered,
    // since the answer closes it.
    if (c.answer != Answer::none) {
        script.push_back(expect_popup(c.question, c.question_text));
        script.push_back(press(c.answer == Answer::confirm ? Qt::Key_Return : Qt::Key_Escape));
    }
    // A cancelled Save has no title in its case: after Escape the next thing checked is the Users
    // window itself, so an unwanted report would be caught by the title check.
    if (!c.title.empty()) {
        script.push_back(expect_popup(c.title, c.text));
        script.push_back(press(Qt::Key_Return));
    }
    // Comes ahead of the checks on the fields, which only make sense once the question and the
    // report are closed and the Users window is in front again.
    script.push_back(expect_title(users_title));
    script.push_back(expect_text(value, c.value_after));
    script.push_back(expect_value_highlighted(c.highlighted));
    // Compares only the end of the label, because the names in front of it may just have been
    // saved. After "ANN" is stored the label starts differently but still ends in " (ann) ", and
    // the username is what identifies the user.
    script.push_back(check("the same user stays selected", [](ui::Window& window) {
        const std::string label = window.text_of(selection);
        if (!label.ends_with(" (ann) ")) {
            throw ScriptFailure("the selection reads \"" + label + "\"");
        }
    }));
    // Ann is still row 0 because the values saved through this script keep her within the search:
    // "Leeds" contains "lee", and a new first name leaves her last name alone.
    script.push_back(expect_highlighted({0}));
    // The query has to survive the refresh here; a name that no longer matches it is covered by a
    // test of its own further down.
    script.push_back(expect_text(search, "lee"));
    script.push_back(press(Qt::Key_Escape));
    return script;
}

// Runs the cases one after another, each on newly added users, so no case depends on what an
// earlier one stored. The window's side is checked by the script and the database's side here,
// once the script has finished.
void run_cases(const std::vector<SaveCase>& cases) {
    for (const SaveCase& c : cases) {
        // Names the property and the typed text in a failure message, which would otherwise point
        // at the same line for every case.
        SCOPED_TRACE(c.property + ": \"" + c.typed + "\"");
        add_ann_and_bob();
        run_script(window_users, save_script(c));
        // The lookup goes by username, which no case changes, so it finds Ann even after her first
        // or last name was saved.
        EXPECT_EQ(user_value("ann", c.column), c.stored);
        // Without this the next pass would add ann and bob to a database that already holds them,
        // and would start from the balance or name just saved.
        std::filesystem::remove_all("Data");
    }
}

const std::string name_question = "Confirm User Property";

}  // namespace

// The order matters where an entry breaks two rules. Three blanks are also excessive spaces, yet
// the report must be the one about a blank name. The comparison with the current name is
// case-sensitive: "Ann" is already in use, while "ANN" is a change that gets its question.
TEST(WindowUsersSave, NamesAreCheckedInOrderAndWrittenExactlyAsTyped) {
    // Quotes and SQL text would break or alter a statement they were pasted into, the tags would
    // vanish or turn bold if a label read them as markup, and the emoji and Hebrew letters need
    // more than one byte each in UTF-8. The same string is expected in the question, the report,
    // the column and the input.
    const std::string fancy = "O'Brien \"Bob\"; DROP TABLE Users; <b>x</b> 😀 שלום";
    // A refused or cancelled name leaves the column alone and puts the stored name back into the
    // input, highlighted so that typing replaces it. A saved name stays in the input without the
    // highlight.
    run_cases({
        {.property = "First Name",
         .typed = "Ann",
         .answer = Answer::none,
         .title = "Invalid Input",
         .text = "The first name entered is already in use.",
         .column = "First Name",
         .stored = Value{std::string("Ann")},
         .value_after = "Ann",
         .highlighted = true},
        {.property = "First Name",
         .typed = "   ",
         .answer = Answer::none,
         .title = "Incomplete Form",
         .text = "The first name must not be left blank.",
         .column = "First Name",
         .stored = Value{std::string("Ann")},
         .value_after = "Ann",
         .highlighted = true},
        {.property = "First Name",
         .typed = "",
         .answer = Answer::none,
         .title = "Incomplete Form",
         .text = "The first name must not be left blank.",
         .column = "First Name",
         .stored = Value{std::string("Ann")},
         .value_after = "Ann",
         .highlighted = true},
        {.property = "First Name",
         .typed = " Anna",
         .answer = Answer::none,
         .title = "Invalid Input",
         .text = "The first name must not contain excessive spaces.",
         .column = "First Name",
         .stored = Value{std::string("Ann")},
         .value_after = "Ann",
         .highlighted = true},
        {.property = "First Name",
         .typed = "Anna  Maria",
         .answer = Answer::none,
         .title = "Invalid Input",
         .text = "The first name must not contain excessive spaces.",
         .column = "First Name",
         .stored = Value{std::string("Ann")},
         .value_after = "Ann",
         .highlighted = true},
        {.property = "First Name",
         .typed = "ANN",
         .answer = Answer::confirm,
         .question = name_question,
         .question_text = "Set the selected user's first name to \"ANN\"?",
         .title = "User Property Set",
         .text = "The selected user's first name has been set to \"ANN\".",
         .column = "First Name",
         .stored = Value{std::string("ANN")},
         .value_after = "ANN",
         .highlighted = false},
        {.property = "First Name",
         .typed = fancy,
         .answer = Answer::confirm,
         .question = name_question,
         .question_text = "Set the selected user's first name to \"" + fancy + "\"?",
         .title = "User Property Set",
         .text = "The selected user's first name has been set to \"" + fancy + "\".",
         .column = "First Name",
         .stored = Value{fancy},
         .value_after = fancy,
         .highlighted = false},
        {.property = "First Name",
         .typed = "Anna",
         .answer = Answer::cancel,
         .question = name_question,
         .question_text = "Set the selected user's first name to \"Anna\"?",
         .column = "First Name",
         .stored = Value{std::string("Ann")},
         .value_after = "Ann",
         .highlighted = true},
        {.property = "Last Name",
         .typed = "Lee",
         .answer = Answer::none,
         .title = "Invalid Input",
         .text = "The last name entered is already in use.",
         .column = "Last Name",
         .stored = Value{std::string("Lee")},
         .value_after = "Lee",
         .highlighted = true},
        {.property = "Last Name",
         .typed = " ",
         .answer = Answer::none,
         .title = "Incomplete Form",
         .text = "The last name must not be left blank.",
         .column = "Last Name",
         .stored = Value{std::string("Lee")},
         .value_after = "Lee",
         .highlighted = true},
        {.property = "Last Name",
         .typed = "Lee ",
         .answer = Answer::none,
         .title = "Invalid Input",
         .text = "The last name must not contain excessive spaces.",
         .column = "Last Name",
         .stored = Value{std::string("Lee")},
         .value_after = "Lee",
         .highlighted = true},
        {.property = "Last Name",
         .typed = "Leeds",
         .answer = Answer::confirm,
         .question = name_question,
         .question_text = "Set the selected user's last name to \"Leeds\"?",
         .title = "User Property Set",
         .text = "The selected user's last name has been set to \"Leeds\".",
         .column = "Last Name",
         .stored = Value{std::string("Leeds")},
         .value_after = "Leeds",
         .highlighted = false},
    });
}

// The entry is read as a number and rounded to cents before it is compared: "-4.004" becomes
// -4.00, which Ann already has, so it is refused as in use. Blanks around the amount, a dollar
// sign, thousands separators and an exponent are accepted. Negative amounts and zero are allowed
// here, unlike for a payment.
TEST(WindowUsersSave, BalanceIsParsedAsMoneyAndAnyAmountCanBeSet) {
    const std::string question = "Confirm User Property";
    // Builds a confirmed Save. The formatted amount appears in the question, in the report and in
    // the input afterwards, while the stored number is given apart from it, so that "-$25.5" is
    // checked both as "-$25.50" on screen and as -25.5 in the column.
    const auto changed = [&](const std::string& typed, const std::string& money, double stored) {
        return SaveCase{.property = "Balance",
                        .typed = typed,
                        .answer = Answer::confirm,
                        .question = question,
                        .question_text = "Set the selected user's balance to " + money + "?",
                        .title = "User Property Set",
                        .text = "The selected user's balance has been set to " + money + ".",
                        .column = "Balance",
                        .stored = Value{stored},
                        .value_after = money,
                        .highlighted = false};
    };
    // Builds a refusal: no question, the balance still -4.0, and the input back to "-$4.00" with
    // its text highlighted, whatever had been typed.
    const auto refused = [](const std::string& typed, const std::string& title, const std::string& text) {
        return SaveCase{.property = "Balance",
                        .typed = typed,
                        .answer = Answer::none,
                        .title = title,
                        .text = text,
                        .column = "Balance",
                        .stored = Value{-4.0},
                        .value_after = "-$4.00",
                        .highlighted = true};
    };
    // "1e400" is well formed but too large for a double, so it is refused like text that is no
    // number. "-0" has to show as "$0.00", without a minus sign. The cancelled "12" passes the
    // checks, and the old balance still returns to the input.
    run_cases({
        refused("-4.004", "Invalid Input", "The balance entered is already in use."),
        refused("-$4", "Invalid Input", "The balance entered is already in use."),
        refused("", "Incomplete Form", "The balance must not be left blank."),
        refused("  ", "Incomplete Form", "The balance must not be left blank."),
        refused("abc", "Invalid Input", "The balance must be a dollar amount."),
        refused("1.2.3", "Invalid Input", "The balance must be a dollar amount."),
        refused("$", "Invalid Input", "The balance must be a dollar amount."),
        refused("1e400", "Invalid Input", "The balance must be a dollar amount."),
        changed("12", "$12.00", 12.0),
        changed("  5  ", "$5.00", 5.0),
        changed("1e3", "$1,000.00", 1000.0),
        changed("-0", "$0.00", 0.0),
        changed("-$25.5", "-$25.50", -25.5),
        changed("$1,000,000.005", "$1,000,000.01", 1'000'000.01),  // its binary value lies just above
        {.property = "Balance",
         .typed = "12",
         .answer = Answer::cancel,
         .question = question,
         .question_text = "Set the selected user's balance to $12.00?",
         .column = "Balance",
         .stored = Value{-4.0},
         .value_after = "-$4.00",
         .highlighted = true},
    });
}

// A payment has no stored value that could be put back, so a refusal empties the input instead.
// Cancelling differs from both: the amount stays, rewritten as money, so "10" reads "$10.00" and
// can be saved again without typing it anew.
TEST(WindowUsersSave, PaymentsAboveZeroAreConfirmedOthersRefusedWithTheFieldEmptied) {
    const std::string question = "Confirm Payment";
    // The Balance column is what proves that nothing was added; Ann must still be at -4.0 after
    // each refusal.
    const auto refused = [](const std::string& typed, const std::string& title, const std::string& text) {
        return SaveCase{.property = "Payment",
                        .typed = typed,
                        .answer = Answer::none,
                        .title = title,
                        .text = text,
                        .column = "Balance",
                        .stored = Value{-4.0},
                        .value_after = "",
                        .highlighted = false};
    };
    // The accepted case adds to the debt instead of replacing it: -4.00 plus 1,000.00 gives the
    // 996.0 expected in the column.
    run_cases({
        refused("0", "Invalid Input", "The payment must be above zero."),
        refused("-0", "Invalid Input", "The payment must be above zero."),
        refused("-5", "Invalid Input", "The payment must be above zero."),
        refused("0.004", "Invalid Input", "The payment must be above zero."),  // rounds to nothing
        refused("", "Incomplete Form", "The payment must not be left blank."),
        refused("   ", "Incomplete Form", "The payment must not be left blank."),
        refused("abc", "Invalid Input", "The payment must be a dollar amount."),
        refused("$", "Invalid Input", "The payment must be a dollar amount."),
        refused("1.2.3", "Invalid Input", "The payment must be a dollar amount."),
        {.property = "Payment",
         .typed = "1e3",
         .answer = Answer::confirm,
         .question = question,
         .question_text = "Add $1,000.00 to the selected user's balance?",
         .title = "Payment Accepted",
         .text = "$1,000.00 was added to the selected user's balance.",
         .column = "Balance",
         .stored = Value{996.0},
         .value_after = "",
         .highlighted = false},
        {.property = "Payment",
         .typed = "10",
         .answer = Answer::cancel,
         .question = question,
         .question_text = "Add $10.00 to the selected user's balance?",
         .column = "Balance",
         .stored = Value{-4.0},
         .value_after = "$10.00",
         .highlighted = false},
    });
}

// The locked status is chosen in a combo box and not typed, so save_script, which works on the
// text input, cannot drive it. Saving the status already stored is refused, and both a refusal and
// a cancel must leave the focus on the combo.
TEST(WindowUsersSave, LockedStatusComesFromTheComboAndCancelPutsItBack) {
    add_ann_and_bob();
    // The ten sounds follow the steps: pop for the window, click for the search, tick for the
    // property, tick and pop for the first Save and its refusal, tick for closing it, tick for
    // picking True, tick and pop for the second Save and its question, tick for Escape. Checking
    // them uses them up, so the next check expects just the one tick of the new pick.
    run_script(
        window_users,
        {
            type(search, "lee"),
            pick(property, "Locked"),
            expect_text(value_combo, "False"),
            press(Qt::Key_Return),
            expect_popup("Invalid Input", "The locked status selected is already in use."),
            press(Qt::Key_Return),
            expect_focus(value_combo),
            pick(value_combo, "True"),
            press(Qt::Key_Return),
            expect_popup("Confirm User Property", "Set the selected user's locked status to \"True\"?"),
            press(Qt::Key_Escape),
            expect_title(users_title),
            expect_text(value_combo, "False"),
            expect_focus(value_combo),
            expect_sounds({"pop", "click", "tick", "tick", "pop", "tick", "tick", "tick", "pop", "tick"}),
            pick(value_combo, "True"),  // the remembered status went back to False
            expect_sounds({"tick"}),
            press(Qt::Key_Return),
            press(Qt::Key_Return),
            expect_popup("User Property Set", "The selected user's locked status has been set to \"True\"."),
            check("stored as 1",
                  [](ui::Window&) { EXPECT_EQ(user_value("ann", "Locked"), Value{std::int64_t{1}}); }),
            press(Qt::Key_Return),
            check("the table shows it", [](ui::Window& window) { EXPECT_EQ(cell(window, 0, 3), "True"); }),
            press(Qt::Key_Escape),
        });
}

// Follows two payments in one session through the three places they are written to: the Users
// table, History and Notifications.
TEST(WindowUsersSave, APaymentWritesTheBalanceAHistoryRowAndANotification) {
    add_ann_and_bob(-4.0);
    // The balance goes from -4.00 to 6.00 and then to 11.00. The second amount is typed straight
    // in, without replacing anything and without picking Payment again, so it relies on the input
    // having been emptied and the property kept after the first payment.
    run_script(window_users,
               {
                   type(search, "lee"),
                   pick(property, "Payment"),
                   type(value, "10"),
                   press(Qt::Key_Return),
                   expect_popup("Confirm Payment", "Add $10.00 to the selected user's balance?"),
                   press(Qt::Key_Return),
                   expect_popup("Payment Accepted", "$10.00 was added to the selected user's balance."),
                   press(Qt::Key_Return),
                   check("the table shows the new balance",
                         [](ui::Window& window) { EXPECT_EQ(cell(window, 0, 6), "$6.00"); }),
                   type(value, "5"),
                   press(Qt::Key_Return),
                   press(Qt::Key_Return),
                   expect_popup("Payment Accepted", "$5.00 was added to the selected user's balance."),
                   press(Qt::Key_Return),
                   press(Qt::Key_Escape),
               });
    EXPECT_EQ(user_value("ann", "Balance"), Value{11.0});
    const Rows history = get_data_table("History");
    // Has to stop the test when the count is wrong, since the rows are indexed directly below.
    ASSERT_EQ(history.size(), 2U);
    // ID, Date, Time, User, Mode, Action, Description, Total, Old Balance, New Balance, Old Stock, New Stock,
    // Profit
    const Row& first = history[0];
    // History keeps the name in the form of the selection label, but without the spaces around it.
    EXPECT_EQ(first[3], Value{std::string("Ann Lee (ann)")});
    EXPECT_EQ(first[4], Value{std::string("Admin")});
    EXPECT_EQ(first[5], Value{std::string("Payment")});
    EXPECT_EQ(first[6], Value{std::string("$10.00 added")});
    EXPECT_EQ(first[7], Value{10.0});
    // The total is the amount paid, and it ties the two balances together: -4.0 before plus 10.0
    // gives 6.0 after.
    EXPECT_EQ(first[8], Value{-4.0});
    EXPECT_EQ(first[9], Value{6.0});
    // The two stock columns and the profit must hold an empty Value, not zero, as a payment moves
    // no product.
    for (std::size_t column = 10; column <= 12; ++column) {
        EXPECT_EQ(first[column], Value{}) << column;
    }
    EXPECT_EQ(history[1][8], Value{6.0});  // the second payment starts from the refreshed balance
    EXPECT_EQ(history[1][9], Value{11.0});
    // Two payments before the next log-in: one message telling the balance after both.
    const Rows notifications = get_notifications("ann");
    ASSERT_EQ(notifications.size(), 1U);
    EXPECT_EQ(notifications[0][2], Value{std::int64_t{0}});
    // The text gives the resulting balance and not the amounts paid, which is why the later
    // message can stand for both payments.
    EXPECT_EQ(notifications[0][3], Value{std::string("Your balance has been set to $11.00.")});
    EXPECT_TRUE(get_notifications("bob").empty());
}

// Unlike a payment, setting the balance adds nothing to History; the notification is the only
// trace besides the new number.
TEST(WindowUsersSave, ABalanceSetLeavesOneNotificationAndNoHistoryRow) {
    add_ann_and_bob(-4.0);
    append_notifications("ann", 1, 3.0);  // a payment message still waiting is replaced
    // The first Return saves and the second confirms the question, which is not checked here
    // because the balance cases above cover its wording.
    run_script(window_users,
               {
                   type(search, "lee"),
                   pick(property, "Balance"),
                   retype(value, "-7.5"),
                   press(Qt::Key_Return),
                   press(Qt::Key_Return),
                   expect_popup("User Property Set", "The selected user's balance has been set to -$7.50."),
                   press(Qt::Key_Return),
                   expect_text(value, "-$7.50"),
                   press(Qt::Key_Escape),
               });
    EXPECT_EQ(user_value("ann", "Balance"), Value{-7.5});
    EXPECT_TRUE(get_data_table("History").empty());
    const Rows notifications = get_notifications("ann");
    // One row, although a message was waiting before the Save: a second row would mean that the
    // old one had been kept beside the new.
    ASSERT_EQ(notifications.size(), 1U);
    EXPECT_EQ(notifications[0][3], Value{std::string("Your balance has been set to -$7.50.")});
}

// The typed amount is a finite number, so it passes the first checks and is even confirmed. Only
// the sum fails: 1e308 plus 1e308 exceeds the largest double, about 1.8e308, and becomes infinity.
// The check on the result must therefore come after the question and before any write.
TEST(WindowUsersSave, APaymentWhoseBalanceIsNoLongerANumberIsRefusedAndNothingIsWritten) {
    add_ann_and_bob(1e308);
    run_script(window_users, {
                                 type(search, "lee"),
                                 pick(property, "Payment"),
                                 type(value, "1e308"),
                                 press(Qt::Key_Return),
                                 press(Qt::Key_Return),  // confirmed
                                 expect_popup("Invalid Input", "The payment must be a dollar amount."),
                                 press(Qt::Key_Return),
                                 expect_text(value, ""),
                                 press(Qt::Key_Escape),
                             });
    // The old balance has to be intact, not infinity, and the checks after it show that the other
    // two tables were not touched either.
    EXPECT_EQ(user_value("ann", "Balance"), Value{1e308});
    EXPECT_TRUE(get_data_table("History").empty());
    EXPECT_TRUE(get_notifications("ann").empty());  // no balance message for a user who is gone
}

// The table is made longer than its view, so that a refresh which lost the scroll position or the
// selection would show.
TEST(WindowUsersSave, TheRefreshKeepsTheUserSelectedHighlightedAndAtTheTopOfTheView) {
    std::vector<User> users;
    // Two-digit numbers sort the same as text and as numbers, so the thirty fillers take rows 0 to
    // 29 in this order and "Filler 15" is row 5.
    for (int number = 10; number < 40; ++number) {
        users.push_back({"Filler", std::to_string(number), "filler" + std::to_string(number)});
    }
    // Sorts after every filler and so becomes row 30, the last one, where the view cannot scroll
    // far enough to put the row at the top.
    users.push_back({"Zoe", "Young", "zoe", 1.0});
    add_users(users);
    // Each Save takes three Returns: save, confirm, close the report. Row 5 can be brought to the
    // top of the view. Row 30 cannot: with 31 rows and 13 of them visible, the furthest top row is
    // 18, which leaves row 30 at the bottom.
    run_script(window_users, {
                                 click_row(table, 5),
                                 pick(property, "Balance"),
                                 retype(value, "2"),
                                 press(Qt::Key_Return),
                                 press(Qt::Key_Return),
                                 press(Qt::Key_Return),
                                 expect_highlighted({5}),
                                 expect_top_row(5),
                                 expect_text(selection, " Filler 15 (filler15) "),
                                 expect_colour(selection, ui::colour_green),
                                 check("the row shows the new balance",
                                       [](ui::Window& window) { EXPECT_EQ(cell(window, 5, 6), "$2.00"); }),
                                 click_row(table, 30),
                                 expect_text(value, "$1.00"),
                                 retype(value, "3"),
                                 press(Qt::Key_Return),
                                 press(Qt::Key_Return),
                                 press(Qt::Key_Return),
                                 expect_highlighted({30}),
                                 expect_top_row(30 - 13 + 1),  // as far down as the list allows
                                 expect_focus(value),
                                 press(Qt::Key_Escape),
                             });
}

// After a Save only the saved user's row is read again unless a name changed: the table must still show
// exactly what opening the window afresh would show, other users' rows and the sort order included.
TEST(WindowUsersSave, EveryRefreshShowsWhatAFreshReadShows) {
    // The mix of capitals and lower case, debt, credit and a balance left to its default gives the
    // neighbouring rows different contents, so a refresh that disturbed them would be noticed.
    add_users({{"Ann", "Lee", "ann", -4.0}, {"bob", "jones", "bob", 2.5}, {"Cy", "Ames", "cy"}});
    // Makes a step that compares the whole table on screen with the Users table read at that
    // moment and passed through the cleaning and formatting functions. It can be repeated after
    // any Save, because the expected rows are computed when the step runs and not when the script
    // is built.
    const auto as_read_afresh = [](const char* description) {
        return check(description, [](ui::Window& window) {
            EXPECT_EQ(window.table_rows(table),
                      get_table_cells(format_users_admin(clean_users(get_data_table("Users")))));
        });
    };
    // The Saves build on one another without reopening the window, so an error left by one refresh
    // would still be there at the next comparison. The name comes last: "Zed" moves Ann from the
    // first row to behind Cy, which refreshing her row in place could not show.
    run_script(window_users, {
                                 click_row(table, 0),
                                 pick(property, "Balance"),
                                 retype(value, "-1234.5"),
                                 press(Qt::Key_Return),
                                 press(Qt::Key_Return),
                                 press(Qt::Key_Return),
                                 as_read_afresh("after a balance set"),
                                 pick(property, "Payment"),
                                 retype(value, "0.25"),
                                 press(Qt::Key_Return),
                                 press(Qt::Key_Return),
                                 press(Qt::Key_Return),
                                 as_read_afresh("after a payment"),
                                 pick(property, "Locked"),
                                 pick(value_combo, "True"),
                                 press(Qt::Key_Return),
                                 press(Qt::Key_Return),
                                 press(Qt::Key_Return),
                                 as_read_afresh("after a locked status"),
                                 pick(property, "First Name"),
                                 retype(value, "Zed"),
                                 press(Qt::Key_Return),
                                 press(Qt::Key_Return),
                                 press(Qt::Key_Return),
                                 as_read_afresh("after a name that moves the user"),
                                 expect_text(selection, " Zed Lee (ann) "),
                                 press(Qt::Key_Escape),
                             });
    // Both money Saves are in this number: the balance set to -1234.50, then the payment of 0.25
    // added to it.
    EXPECT_EQ(user_value("ann", "Balance"), Value{-1234.25});
    EXPECT_EQ(user_value("ann", "Locked"), Value{std::int64_t{1}});
}

// Once Lee has become Zed, the query "lee" would hide the very user just saved. The window gives
// up the query, not the selection, so both users are listed again and Ann is highlighted in row 0.
TEST(WindowUsersSave, ANameThatLeavesTheSearchClearsItSoTheUserStaysSelected) {
    add_ann_and_bob();
    // The sounds end with the tick that closes the report: clearing the search and selecting Ann
    // again must add none of their own. The searches that follow show that the list is matched
    // against the new names, as "zed" finds Ann and "lee" finds nobody.
    run_script(
        window_users,
        {
            type(search, "lee"),
            pick(property, "Last Name"),
            retype(value, "Zed"),
            press(Qt::Key_Return),
            press(Qt::Key_Return),
            expect_popup("User Property Set", "The selected user's last name has been set to \"Zed\"."),
            press(Qt::Key_Return),
            expect_text(search, ""),
            expect_usernames({"ann", "bob"}),
            expect_highlighted({0}),
            expect_text(selection, " Ann Zed (ann) "),
            expect_text(value, "Zed"),
            expect_sounds({"pop", "click", "tick", "tick", "pop", "tick", "pop", "tick"}),
            type(search, "b"),  // the cleared query narrows again from nothing
            expect_usernames({"bob"}),
            expect_sounds({"click"}),
            retype(search, "zed"),  // searched by the names as saved, not as first read
            expect_usernames({"ann"}),
            retype(search, "lee"),
            expect_usernames({}),
            press(Qt::Key_Escape),
        });
}

// A new first name moves its user to where an opening of the window would list them; when another user
// then has the same names in lower case, their stored order decides, as at an opening.
TEST(WindowUsersSave, ARenamedUserMovesToWhereTheListSortsThem) {
    // One rename and the list it must lead to. The users are given in stored order, which matters
    // only when names tie, and order lists usernames because they stay the same through the
    // rename.
    struct RenameCase {
        std::vector<User> users;
        std::string search;  // finds the one user renamed, and no longer once renamed
        std::string typed;
        std::vector<std::string> order;
        // The row of the renamed user within order, which must be the one highlighted after the
        // move.
        int highlighted;
    };
    // The first case moves a user from the top to the bottom, the second from the bottom to the
    // top. In the third, "Cy X" and "cy X" are equal in lower case, so cy, stored first, precedes
    // CY. Ordering the tie by username would put the capitals first and fail.
    const std::vector<RenameCase> cases{
        {{{"Ann", "Lee", "u1"}, {"Bob", "Jones", "u2"}, {"Cy", "Xu", "u3"}},
         "ann",
         "Dan",
         {"u2", "u3", "u1"},
         2},
        {{{"Ann", "Lee", "u1"}, {"Bob", "Jones", "u2"}, {"Cy", "Xu", "u3"}},
         "cy",
         "Abe",
         {"u3", "u1", "u2"},
         0},
        {{{"Cy", "X", "cy"}, {"Ann", "X", "CY"}, {"Bob", "X", "bob"}}, "ann", "cy", {"bob", "cy", "CY"}, 2},
    };
    // The data is cleared at the start of each pass, before the users are added, so a case never
    // meets those of the one before.
    for (const RenameCase& rename : cases) {
        SCOPED_TRACE(rename.typed);
        std::filesystem::remove_all("Data");
        add_users(rename.users);
        // The query no longer matches after the rename, so it must be empty again before the full
        // order can be compared; with it still in place the list would show fewer users.
        run_script(window_users,
                   {
                       type(search, rename.search),
                       pick(property, "First Name"),
                       retype(value, rename.typed),
                       press(Qt::Key_Return),
                       press(Qt::Key_Return),
                       expect_popup("User Property Set", "The selected user's first name has been set to \"" +
                                                             rename.typed + "\"."),
                       press(Qt::Key_Return),
                       expect_text(search, ""),
                       expect_usernames(rename.order),
                       expect_highlighted({rename.highlighted}),
                       press(Qt::Key_Escape),
                   });
    }
}

// A failure at the last write of a payment or a balance set leaves nothing of it behind: the balance, the
// History row and the notification are stored together or not at all. The database failing is no bad
// input: it is never reported as "must be a dollar amount" but goes on to the crash log.
TEST(WindowUsersSave, AFailedNotificationUndoesTheBalanceAndTheHistoryRowAndIsNoBadInput) {
    // Both properties end in a notification but differ before it, a payment also writing a History
    // row, so each is put through the same failure.
    for (const std::string chosen : {"Payment", "Balance"}) {
        SCOPED_TRACE(chosen);
        add_ann_and_bob(-4.0);
        {
            // Kept in a block of its own so that this connection is gone before the window opens
            // and writes.
            Connection connection;
            // The trigger lets the balance and the History row through and stops only the insert
            // into Notifications. In SQLite, ABORT undoes just the failing statement and leaves
            // the transaction open, so the earlier writes disappear only if the whole transaction
            // is rolled back.
            connection.execute(
                "CREATE TRIGGER refuse_notifications BEFORE INSERT ON Notifications "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
        try {
            // The script stops at the confirming Return, because the window is expected to raise
            // the error there and no later step could be reached.
            run_script(window_users, {
                                         type(search, "lee"),
                                         pick(property, chosen),
                                         retype(value, "12"),
                                         press(Qt::Key_Return),
                                         press(Qt::Key_Return),
                                     });
            // Reached only when the script ran to its end, which means that the database error was
            // swallowed somewhere.
            ADD_FAILURE() << "the failed write must end the window";
        } catch (const ScriptFailure& failure) {
            // Told apart from the database error, since a step that failed earlier would also
            // leave the tables unchanged and could pass for the expected result.
            ADD_FAILURE() << "the failure was not raised by the window: " << failure.what();
        } catch (const DatabaseError& error) {
            // The word comes from the trigger, so a database error with some other cause does not
            // satisfy the test.
            EXPECT_THAT(error.what(), testing::HasSubstr("refused"));
        }
        // A write that stayed behind would show as 8.0 for the payment or 12.0 for the balance.
        EXPECT_EQ(user_value("ann", "Balance"), Value{-4.0});
        EXPECT_TRUE(get_data_table("History").empty());
        EXPECT_TRUE(get_notifications("ann").empty());
        // Takes the trigger away together with the users, so the second pass can create both
        // again.
        std::filesystem::remove_all("Data");
    }
}

// Another counter changed the books after the window listed them: a payment adds to the balance as it is
// stored then, and a Save for a user deleted meanwhile writes nothing and says so.
TEST(WindowUsersSave, APaymentAddsToTheStoredBalanceAndAUserDeletedMeanwhileIsReported) {
    add_ann_and_bob(-4.0);
    // Makes a step that runs SQL on a connection of its own while the window is open, as another
    // program would. The text is captured by copy because the step runs after this function has
    // returned, when the reference it was given may no longer be valid.
    const auto elsewhere = [](const char* what, const std::string& sql) {
        return check(what, [sql](ui::Window&) { Connection().execute(sql.c_str()); });
    };
    // The window still lists -4.00 when the stored balance becomes -5.25, so the payment must give
    // 4.75; adding to the listed figure would give 6.00. The deletion is placed between the
    // question and its answer, after the entry has passed its checks, so only the write itself can
    // find out that Ann is gone. The selection then reads "None".
    run_script(window_users,
               {
                   type(search, "lee"),
                   pick(property, "Payment"),
                   elsewhere("another counter charges Ann a purchase",
                             R"sql(UPDATE Users SET "Balance" = -5.25 WHERE "Username" = 'ann')sql"),
                   type(value, "10"),
                   press(Qt::Key_Return),
                   press(Qt::Key_Return),
                   expect_popup("Payment Accepted", "$10.00 was added to the selected user's balance."),
                   press(Qt::Key_Return),
                   check("the table shows the stored balance",
                         [](ui::Window& window) { EXPECT_EQ(cell(window, 0, 6), "$4.75"); }),
                   pick(property, "Balance"),
                   retype(value, "0"),
                   press(Qt::Key_Return),
                   elsewhere("another counter deletes Ann, her messages with her",
                             R"sql(DELETE FROM Notifications WHERE "Username" = 'ann';
                                   DELETE FROM Users WHERE "Username" = 'ann')sql"),
                   press(Qt::Key_Return),
                   expect_popup("User Unavailable", "The selected user no longer exists."),
                   press(Qt::Key_Return),
                   expect_text(selection, "None"),
                   press(Qt::Key_Escape),
               });
    const Rows history = get_data_table("History");
    // Only the payment is recorded; the balance set that found no user must not leave a row.
    ASSERT_EQ(history.size(), 1U);
    // The old balance in History is the one found in the database at the time of the payment, not
    // the one the window had listed, so that old balance, amount and new balance still add up.
    EXPECT_EQ(history[0][8], Value{-5.25});
    EXPECT_EQ(history[0][9], Value{4.75});
    EXPECT_TRUE(get_notifications("ann").empty());  // no balance message for a user who is gone
}
