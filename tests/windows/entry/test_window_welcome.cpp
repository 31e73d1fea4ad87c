/*
 * Runs the welcome window through scripts and compares the WindowResult it returns, which holds
 * the next window, the user's name if there is one, and the mode. A successful log-in ends the
 * window by itself, while a refusal leaves it open, so scripts with a refusal continue with
 * exit_program and then expect the result exited. The tests prepare accounts, settings, balances
 * and a fake clock in the data layer before opening the window, and afterwards read the failed
 * attempts stored there. Several tests open the window more than once on the same data, so earlier
 * steps shape later ones.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/data_root.h"
#include "entry/welcome_keys.h"
#include "testing/test_driver.h"
#include "ui/play_sound.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

namespace key = keys::welcome;

// The name is empty and the mode is still user when nobody logged in. Guest mode appears only in
// the result of an accepted guest agreement.
const WindowResult exited{WindowState::exit, std::nullopt, Mode::user};
const WindowResult alice_in{WindowState::store, "alice", Mode::user};

class WindowWelcome : public testing::Test {
  protected:
    void SetUp() override {
        init_directory();
        init_settings();
        init_users();
        init_attempts();
        // The one account the tests start from, neither locked nor in debt. Tests about locks and
        // debts change this row.
        append_users("Alice", "Smith", "alice", "secret");
    }
};

// Return is pressed in the last field typed. With both texts empty nothing is typed, and it goes
// to whatever has the focus, which is the username input when the window has just opened.
Script log_in(const std::string& username, const std::string& password) {
    Script steps;
    if (!username.empty()) {
        steps.push_back(type(key::username, username));
    }
    if (!password.empty()) {
        steps.push_back(type(key::password, password));
    }
    steps.push_back(press(Qt::Key_Return));
    return steps;
}

// Every refusal leaves both inputs empty and the focus in the username input.
const Script emptied{expect_text(key::username, ""), expect_text(key::password, ""),
                     expect_focus(key::username)};

// Closing asks for confirmation even with empty inputs, so a script cannot end on close_window()
// alone.
const Script exit_program{close_window(),
                          expect_popup("Confirm Exit", "Are you sure you want to exit the program?"),
                          press(Qt::Key_Return)};

// A complete ending for a script: it closes the popup, checks that both inputs were cleared and
// then exits. Nothing can follow it, and the run must return exited. Tests that continue after a
// refusal join the smaller pieces themselves.
Script refused(const std::string& title, const std::string& text) {
    return then(then({expect_popup(title, text), press(Qt::Key_Return)}, emptied), exit_program);
}

}  // namespace

TEST_F(WindowWelcome, LogsInWithTheTypedCredentials) {
    EXPECT_EQ(run_script(window_welcome, then({expect_title(ui::main_title("Welcome")),
                                               expect_focus(key::username), expect_sounds({"pop"})},
                                              log_in("alice", "secret"))),
              alice_in);
}

// Both blanks are reported from one submission, in two popups, and the focus goes to the upper of
// the two inputs.
TEST_F(WindowWelcome, BlankInputsAreReportedUsernameFirst) {
    EXPECT_EQ(run_script(window_welcome,
                         then(log_in("", ""),
                              then({expect_popup("Incomplete Form", "Your username must not be left blank."),
                                    press(Qt::Key_Return),
                                    expect_popup("Incomplete Form", "Your password must not be left blank."),
                                    press(Qt::Key_Return), expect_focus(key::username)},
                                   exit_program))),
              exited);
}

TEST_F(WindowWelcome, AnInputThatPassedKeepsItsText) {
    // A username of spaces is blank and is emptied; the password stays as typed, and vice versa.
    run_script(window_welcome,
               then(log_in("   ", "secret"),
                    then({expect_popup("Incomplete Form", "Your username must not be left blank."),
                          press(Qt::Key_Return), expect_text(key::username, ""),
                          expect_text(key::password, "secret"), expect_focus(key::username)},
                         exit_program)));
    // The focus follows the input that has to be filled in, so here it lands in the password and
    // not back in the username.
    run_script(
        window_welcome,
        then(log_in("alice", ""),
             then({expect_popup("Incomplete Form", "Your password must not be left blank."),
                   press(Qt::Key_Return), expect_text(key::username, "alice"), expect_focus(key::password)},
                  exit_program)));
}

// Nothing is trimmed or changed in case, and an unknown name gets the same message as a wrong
// password.
TEST_F(WindowWelcome, CredentialsAreCheckedExactlyAsTyped) {
    struct Case {
        std::string username;
        std::string password;
    };
    // Three of these cases try the exact name alice, and three failures pause a name. A fourth one
    // added here could meet "Too Many Attempts" in place of the expected popup. The seven cases
    // together also stay below the ten failures that pause the whole counter.
    const std::vector<Case> cases{
        {.username = "alice ", .password = "secret"}, {.username = "Alice", .password = "secret"},
        {.username = " alice", .password = "secret"}, {.username = "alice", .password = "secret "},
        {.username = "alice", .password = "wrong"},   {.username = "nobody", .password = "secret"},
        {.username = "alice", .password = "   "},  // spaces are a password, tried and
                                                   // refused, not reported as blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.username + "\" / \"" + c.password + "\"");
        EXPECT_EQ(run_script(window_welcome,
                             then(log_in(c.username, c.password),
                                  refused("Invalid Input", "The credentials entered are invalid."))),
                  exited);
    }
}

// A username holding a character no registration lets in is refused before its password is tried, so that
// no try is counted under it; an account made before that rule still logs in.
TEST_F(WindowWelcome, AUsernameNoAccountCouldHaveIsRefusedUntried) {
    const Script invalid{expect_popup("Invalid Input", "The credentials entered are invalid."),
                         press(Qt::Key_Return)};
    Script script;
    // If these tries were counted, the fourth would bring up "Too Many Attempts" and the script
    // would fail on its popup.
    for (int attempt = 0; attempt < 4; ++attempt) {  // more tries than pause any username
        script = then(then(script, log_in("alice\u202e", "secret")), then(invalid, emptied));
    }
    EXPECT_EQ(run_script(window_welcome, then(script, exit_program)), exited);
    // Equal to a default FailedAttempts means that nothing was recorded under the name.
    EXPECT_EQ(get_failed_attempts("user:alice\u202e"), FailedAttempts{});

    // append_users does not go through the registration form, so it can create an account with an
    // invisible space in its name. The test needs one to show that an existing account is looked
    // up before its characters are held against it.
    append_users("Old", "Account", "old\u200b", "secret");
    EXPECT_EQ(run_script(window_welcome, log_in("old\u200b", "secret")),
              (WindowResult{WindowState::store, "old\u200b", Mode::user}));
}

// A password of spaces is a real password here, whereas a username of spaces counts as blank. The
// account is appended directly because the registration form refuses such a password.
TEST_F(WindowWelcome, PasswordOfSpacesIsTried) {
    append_users("Sam", "Space", "sam", "   ");
    EXPECT_EQ(run_script(window_welcome, log_in("sam", "   ")),
              (WindowResult{WindowState::store, "sam", Mode::user}));
}

TEST_F(WindowWelcome, DebtAtTheLimitIsLetInBeyondItIsRefused) {
    struct Case {
        double max_debt;
        double balance;
        bool let_in;
    };
    // The limit itself is still allowed, and the balance is judged in whole cents as it is
    // displayed. With a limit of 30, -30.000000000000004 rounds to -30.00 and passes, while
    // -30.005000000000003 rounds to -30.01 and is one cent too far. A plain comparison of the
    // doubles would refuse the first of these.
    const std::vector<Case> cases{
        {.max_debt = 30.0, .balance = -30.0, .let_in = true},
        {.max_debt = 30.0, .balance = -30.01, .let_in = false},
        {.max_debt = 30.0, .balance = 12.5, .let_in = true},
        {.max_debt = 25.5, .balance = -25.5, .let_in = true},
        {.max_debt = 25.5, .balance = -25.51, .let_in = false},
        {.max_debt = 30.0,
         .balance = -30.000000000000004,
         .let_in = true},  // shows as -$30.00: sums of prices leave such hairs
        {.max_debt = 30.0, .balance = -30.005000000000003, .let_in = false},  // shows as -$30.01
    };
    for (const Case& c : cases) {
        // std::to_string prints six decimals, so a balance that differs from -30 by a hair appears
        // as -30.000000 in the trace.
        SCOPED_TRACE("limit " + std::to_string(c.max_debt) + ", balance " + std::to_string(c.balance));
        // Limit and balance are both written anew in each round, before the window opens, so no
        // case depends on the one before it.
        set_value_setting("Max User Debt", c.max_debt);
        set_value_table("Users", "Username", std::string("alice"), "Balance", c.balance);
        // A log-in that is let in closes the window, so its script must stop there. Only the
        // refused one goes on to the popup and the exit.
        const WindowResult result = run_script(
            window_welcome,
            c.let_in ? log_in("alice", "secret")
                     : then(log_in("alice", "secret"),
                            refused("Max Debt Exceeded", "Please pay your tab to access your account.")));
        EXPECT_EQ(result, c.let_in ? alice_in : exited);
    }
}

// The lock set for the first run stays in place for the second. With the debt added both reasons
// apply, and the popup shows which one is checked first.
TEST_F(WindowWelcome, LockedAccountIsRefusedButDebtIsReportedFirst) {
    set_value_table("Users", "Username", std::string("alice"), "Locked", std::int64_t{1});
    run_script(window_welcome, then(log_in("alice", "secret"),
                                    refused("Account Locked", "The admin has locked your account.")));
    set_value_table("Users", "Username", std::string("alice"), "Balance", -100.0);
    run_script(window_welcome,
               then(log_in("alice", "secret"),
                    refused("Max Debt Exceeded", "Please pay your tab to access your account.")));
}

// Guest mode is off after the fixture's setup, so the first run needs no setting. Page Down and
// the button lead to the same agreement. Refusing guest mode and declining the agreement both
// clear whatever was typed, like a failed log-in.
TEST_F(WindowWelcome, GuestLogIn) {
    // Off: the agreement is never offered.
    EXPECT_EQ(run_script(window_welcome,
                         then({type(key::username, "alice"), press(Qt::Key_PageDown),
                               expect_popup("Guest Mode Disabled", "Guest mode is currently disabled."),
                               press(Qt::Key_Return)},
                              then(emptied, exit_program))),
              exited);

    set_value_setting("Guest Mode Enabled", true);
    const Step agreement =
        expect_popup("Guest Mode Agreement", "I agree to pay in full, immediately after buying.");
    // A guest goes to the store without a name, so the mode is what tells this result from a
    // user's.
    EXPECT_EQ(run_script(window_welcome, {click(key::guest_log_in), agreement, press(Qt::Key_Return)}),
              (WindowResult{WindowState::store, std::nullopt, Mode::guest}));
    // Declining keeps the window open.
    EXPECT_EQ(run_script(window_welcome, then({type(key::password, "secret"), press(Qt::Key_PageDown),
                                               agreement, press(Qt::Key_Escape)},
                                              then(emptied, exit_program))),
              exited);
}

TEST_F(WindowWelcome, RegisterAndInfoLeaveAtOnce) {
    struct Case {
        std::string name;
        Step step;
        WindowResult expected;
    };
    // Each action is tried by key and by button and must give the same result. The name stays
    // empty although "alice" has been typed, since text in the input is not a log-in.
    const std::vector<Case> cases{
        {.name = "Page Up",
         .step = press(Qt::Key_PageUp),
         .expected = {WindowState::register_user, std::nullopt, Mode::user}},
        {.name = "Register button",
         .step = click(key::register_user),
         .expected = {WindowState::register_user, std::nullopt, Mode::user}},
        {.name = "End",
         .step = press(Qt::Key_End),
         .expected = {WindowState::info, std::nullopt, Mode::user}},
        {.name = "Info button",
         .step = click(key::info),
         .expected = {WindowState::info, std::nullopt, Mode::user}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys act from inside a field that holds text, too.
        EXPECT_EQ(run_script(window_welcome, {type(key::username, "alice"), c.step}), c.expected);
        // Taking the sounds also has to clear them, or the second round would find those of the
        // first. What remains is one "pop" from opening the window and one "tick" from the action.
        EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"pop", "tick"}));
    }
}

// A plain QDialog closes on Escape, so this window has to hold the key back. The first sound check
// uses up the "pop" of the opening, so that the empty one after Escape covers that key alone.
// Leaving with End at the close proves that the window was still open.
TEST_F(WindowWelcome, EscapeDoesNothing) {
    EXPECT_EQ(run_script(window_welcome,
                         {type(key::username, "alice"), expect_sounds({"pop"}), press(Qt::Key_Escape),
                          expect_sounds({}), expect_title(ui::main_title("Welcome")),
                          expect_text(key::username, "alice"), press(Qt::Key_End)}),
              (WindowResult{WindowState::info, std::nullopt, Mode::user}));
}

// Asking to exit already costs the typed text, even if the question is then cancelled. The full
// log-in afterwards shows that the window still works. The "tick" belongs to the request and the
// "pop" to the popup, in that order.
TEST_F(WindowWelcome, CancellingTheExitKeepsTheWindowWithEmptyInputs) {
    EXPECT_EQ(run_script(window_welcome,
                         then({type(key::username, "alice"), type(key::password, "secret"),
                               expect_sounds({"pop"}), close_window(),
                               expect_popup("Confirm Exit", "Are you sure you want to exit the program?"),
                               expect_sounds({"tick", "pop"}), press(Qt::Key_Escape),
                               expect_title(ui::main_title("Welcome"))},
                              then(emptied, log_in("alice", "secret")))),
              alice_in);
}

TEST_F(WindowWelcome, TheFieldsStandInOneColumn) {
    run_script(window_welcome,
               then({check("both fields' left edges at one x",
                           [](ui::Window& window) {
                               // Maps the field's top left corner into the dialog, so that the
                               // comparison also holds for fields with different parents.
                               const auto left = [&window](ui::Key key) {
                                   return window.widget(key)->mapTo(window.dialog(), QPoint()).x();
                               };
                               EXPECT_EQ(left(key::password), left(key::username));
                           })},
                    exit_program));
}

TEST_F(WindowWelcome, ThreeWrongPasswordsPauseThatUsernameEvenAfterARestart) {
    std::int64_t now = 1'750'000'000'000;
    // The clock reads now by reference, so time stands still during a script and moves only when
    // the test changes the variable.
    set_attempt_clock([&now] { return now; });
    const Script invalid{expect_popup("Invalid Input", "The credentials entered are invalid."),
                         press(Qt::Key_Return)};
    Script guessing;
    for (const char* guess : {"guess 1", "guess 2", "guess 3"}) {
        guessing = then(then(guessing, log_in("alice", guess)), invalid);
    }
    // The right password is refused while the pause lasts; another username is not paused.
    guessing = then(then(guessing, log_in("alice", "secret")),
                    then({expect_popup("Too Many Attempts", "Please wait 1 second before trying again."),
                          press(Qt::Key_Return)},
                         emptied));
    // The pause belongs to the name: nobody still gets the ordinary refusal while alice is
    // waiting.
    guessing = then(then(guessing, log_in("nobody", "secret")), invalid);
    EXPECT_EQ(run_script(window_welcome, then(guessing, exit_program)), exited);
    // The fourth try, made during the pause with the right password, was not counted. Otherwise
    // waiting customers would add to their own failures.
    EXPECT_EQ(get_failed_attempts("user:alice").failures, 3);

    // Stands for a restart: state held in memory is dropped while the stored attempts stay. The
    // clock is set again afterwards so that the next run still uses the test's time.
    reset_data_state();
    // The clock counts milliseconds, so this is exactly the one second named in the popup. The
    // log-in must work at that very moment, not only after it.
    now += 1000;
    set_attempt_clock([&now] { return now; });
    EXPECT_EQ(run_script(window_welcome, log_in("alice", "secret")), alice_in);
    // A successful log-in wipes the failures, so the next wrong password starts counting from one
    // again.
    EXPECT_EQ(get_failed_attempts("user:alice"), FailedAttempts{});
}

// Besides the count for each name there is one for the whole counter. Ten different names fail
// once each, which is too few to pause any of them, yet together they block alice, who has no
// failure of her own.
TEST_F(WindowWelcome, TenWrongLogInsUnderAnyNamesPauseEveryLogInAtTheCounter) {
    std::int64_t now = 1'750'000'000'000;
    set_attempt_clock([&now] { return now; });
    const Script invalid{expect_popup("Invalid Input", "The credentials entered are invalid."),
                         press(Qt::Key_Return)};
    Script guessing;
    for (int name = 0; name < 10; ++name) {
        guessing = then(then(guessing, log_in("name " + std::to_string(name), "guess")), invalid);
    }
    // Shown and refused as a username's own pause is: even the right password waits.
    guessing = then(then(guessing, log_in("alice", "secret")),
                    then({expect_popup("Too Many Attempts", "Please wait 1 second before trying again."),
                          press(Qt::Key_Return)},
                         emptied));
    EXPECT_EQ(run_script(window_welcome, then(guessing, exit_program)), exited);

    now += 1000;
    EXPECT_EQ(run_script(window_welcome, log_in("alice", "secret")), alice_in);
    // One successful log-in also resets the shared count, which is kept under the key "counter"
    // next to those that begin with "user:".
    EXPECT_EQ(get_failed_attempts("counter"), FailedAttempts{});
}
