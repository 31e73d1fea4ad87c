/*
 * Drives the admin password prompt through scripted key presses and clicks, and checks its answer,
 * the messages it shows and what it asks the caller's check. Each test hands the prompt a callable
 * that records the texts it receives; the script types, confirms or cancels, and the test then
 * compares the prompt's answer with that record. A refusal is looked at in the middle of a script,
 * while its message is on screen, because by then the prompt itself must be gone. One callable
 * answers with a plain bool, another with a verdict and the seconds to wait.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testing/test_driver.h"
#include "ui/play_sound.h"
#include "ui/popup_admin_password_keys.h"
#include "ui/popups.h"

using namespace ui::testing;

namespace {

namespace key = keys::admin_password;

// The caller's check: accepts one password and records every text it was asked about.
struct FakeCheck {
    std::string accepted = "1234";
    std::vector<std::string> asked;
    bool operator()(const std::string& typed) {
        asked.push_back(typed);
        return typed == accepted;
    }
};

// std::ref keeps the caller's object in use even where the callable gets copied, so the texts land
// in the asked list the test reads afterwards.
bool run_prompt(FakeCheck& check, Script script) {
    return run_script([&check] { return window_popup_admin_password(std::ref(check)); }, std::move(script));
}

// Looks through the application's top-level widgets, since the window a step is given may be the
// message by now; a hidden prompt counts as closed.
bool prompt_still_shown() {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == "Enter Admin Password") {
            return true;
        }
    }
    return false;
}

Step expect_prompt_closed() {
    return check("the prompt is closed", [](ui::Window&) { EXPECT_FALSE(prompt_still_shown()); });
}

}  // namespace

TEST(WindowPopupAdminPassword, AcceptedPasswordAnswersTrueWithoutMessage) {
    FakeCheck accepts;
    EXPECT_TRUE(run_prompt(
        accepts,
        {
            expect_title("Enter Admin Password"),
            expect_focus(key::password),
            check("the field is masked and starts empty",
                  [](ui::Window& window) {
                      auto* field = qobject_cast<QLineEdit*>(window.widget(key::password));
                      // A failed ASSERT leaves just this lambda, which keeps the null pointer from
                      // being used below.
                      ASSERT_NE(field, nullptr);
                      EXPECT_EQ(field->echoMode(), QLineEdit::Password);
                      EXPECT_EQ(window.text_of(key::password), "");
                  }),
            type(key::password, "1234"),
            // The check is asked at Confirm, not before.
            check("nothing asked yet", [&accepts](ui::Window&) { EXPECT_TRUE(accepts.asked.empty()); }),
            press(Qt::Key_Return),
        }));
    EXPECT_EQ(accepts.asked, std::vector<std::string>{"1234"});
    EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"pop", "tick"}));
}

TEST(WindowPopupAdminPassword, RefusalsAreReportedAfterThePromptCloses) {
    struct Case {
        std::string typed;
        std::string title;
        std::string text;
    };
    const std::vector<Case> cases{
        {.typed = "", .title = "Incomplete Form", .text = "The password must not be left blank."},
        {.typed = "wrong", .title = "Invalid Input", .text = "The password entered is invalid."},
        // Exactly as typed: the spaces reach the check.
        {.typed = " 1234", .title = "Invalid Input", .text = "The password entered is invalid."},
        {.typed = "1234 ", .title = "Invalid Input", .text = "The password entered is invalid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        FakeCheck check;
        Script script;
        if (!c.typed.empty()) {
            script.push_back(type(key::password, c.typed));
        }
        // The closed prompt is checked between the message appearing and the Return that dismisses
        // it, so a prompt that stayed open under its message would fail here.
        script.insert(script.end(), {press(Qt::Key_Return), expect_popup(c.title, c.text),
                                     expect_prompt_closed(), press(Qt::Key_Return)});
        EXPECT_FALSE(run_prompt(check, script));
        // One entry, even for the empty password: the blank text goes to the check as "" and is
        // judged there, not turned away by the prompt beforehand.
        EXPECT_EQ(check.asked, std::vector<std::string>{c.typed});
    }
}

TEST(WindowPopupAdminPassword, TheCheckDecidesEvenForAnEmptyPassword) {
    // The blank message is for a refused empty password only; an empty one the caller accepts lets in.
    FakeCheck accepts_empty;
    // accepted becomes "", so the untouched field matches and the check answers true.
    accepts_empty.accepted.clear();
    EXPECT_TRUE(run_prompt(accepts_empty, {press(Qt::Key_Return)}));
}

TEST(WindowPopupAdminPassword, CancelAnswersFalseWithoutMessageOrCheck) {
    struct Way {
        std::string name;
        Step step;
    };
    const std::vector<Way> ways{
        {.name = "Escape", .step = press(Qt::Key_Escape)},
        {.name = "Cancel button", .step = click(key::cancel)},
        {.name = "close button", .step = close_window()},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Even with the right password typed, cancelling is a no.
        FakeCheck check;
        EXPECT_FALSE(run_prompt(check, {type(key::password, "1234"), way.step}));
        EXPECT_TRUE(check.asked.empty());
        // Taking the sounds also empties the record, so each way of cancelling is measured on its
        // own.
        EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"pop", "tick"}));
    }
}

TEST(WindowPopupAdminPassword, APausedCheckRefusesWithTheSecondsLeft) {
    struct Case {
        std::string typed;
        std::int64_t seconds;
        std::string text;
    };
    // Paused, even the right password and an empty one get the pause's message, not their own.
    for (const Case& c : {Case{"1234", 1, "Please wait 1 second before trying again."},
                          Case{"wrong", 900, "Please wait 900 seconds before trying again."},
                          Case{"", 2, "Please wait 2 seconds before trying again."}}) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        std::vector<std::string> asked;
        const auto paused = [&](const std::string& typed) {
            asked.push_back(typed);
            // wait is neither yes nor no: the seconds end up in the message, with 1 giving "1
            // second" and 900 giving "900 seconds".
            return PasswordAnswer{.verdict = PasswordAnswer::Verdict::wait, .wait_seconds = c.seconds};
        };
        Script script;
        if (!c.typed.empty()) {
            script.push_back(type(key::password, c.typed));
        }
        script.insert(script.end(), {press(Qt::Key_Return), expect_popup("Too Many Attempts", c.text),
                                     expect_prompt_closed(), press(Qt::Key_Return)});
        EXPECT_FALSE(run_script([&] { return window_popup_admin_password(paused); }, script));
        // The pause is the check's own answer, so the check is still asked once, with the text as
        // typed.
        EXPECT_EQ(asked, std::vector<std::string>{c.typed});
    }
}
