/*
 * Tests the admin password check twice over: directly through is_admin_password(), and through the
 * prompt, which also counts failures and imposes a wait. Each test runs the fixture's setup first,
 * since the tests change the stored password and the failure count. The prompt is driven by
 * scripted keys and a clock held in the test, so no real time has to pass.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/data.h"
#include "entry/admin_password.h"
#include "testing/test_driver.h"
#include "ui/popup_admin_password_keys.h"
#include "ui/popups.h"

namespace {

class AdminPassword : public testing::Test {
  protected:
    void SetUp() override {
        init_directory();
        init_settings();
        init_attempts();
    }
};

}  // namespace

TEST_F(AdminPassword, MatchesTheSettingExactlyAsTyped) {
    const std::string password = get_default_admin_password();
    EXPECT_TRUE(is_admin_password(password));
    // Nothing is trimmed: one space before or after the right password makes it wrong, and empty
    // input is refused.
    for (const std::string& typed : {std::string(), std::string("wrong"), " " + password, password + " "}) {
        EXPECT_FALSE(is_admin_password(typed)) << '"' << typed << '"';
    }
}

TEST_F(AdminPassword, ReadsTheSettingAtEveryCheck) {
    // A change made in the Settings window counts at the next prompt; the old password no longer does.
    set_value_setting("Admin Password", hash_password("new secret"));
    EXPECT_TRUE(is_admin_password("new secret"));
    EXPECT_FALSE(is_admin_password(get_default_admin_password()));
    // A password stored as plain text is accepted too.
    set_value_setting("Admin Password", std::string("4321"));
    EXPECT_TRUE(is_admin_password("4321"));
}

TEST_F(AdminPassword, ThePromptPausesAfterThreeWrongPasswords) {
    using namespace ui::testing;
    std::int64_t now = 1'750'000'000'000;
    // The clock reads the local variable by reference, so adding to `now` below moves the time
    // that the attempt count sees.
    set_attempt_clock([&now] { return now; });
    const auto prompt = [](const std::string& typed, const std::string& title, const std::string& text) {
        return run_script([] { return window_popup_admin_password(check_admin_password); },
                          {type(keys::admin_password::password, typed), press(Qt::Key_Return),
                           expect_popup(title, text), press(Qt::Key_Return)});
    };
    for (const char* guess : {"0000", "0001", "0002"}) {
        EXPECT_FALSE(prompt(guess, "Invalid Input", "The password entered is invalid."));
    }
    const std::string password = get_default_admin_password();
    // Even the right password is refused during the wait, so a guess made then learns nothing.
    EXPECT_FALSE(prompt(password, "Too Many Attempts", "Please wait 1 second before trying again."));
    // The clock counts milliseconds: 1000 is exactly the 1 second announced, and the wait is over
    // at that moment.
    now += 1000;
    EXPECT_TRUE(run_script([] { return window_popup_admin_password(check_admin_password); },
                           {type(keys::admin_password::password, password), press(Qt::Key_Return)}));
    EXPECT_EQ(get_failed_attempts("admin"), FailedAttempts{});
}
