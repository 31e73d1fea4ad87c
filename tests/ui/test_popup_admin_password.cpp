#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <string>
#include <vector>

#include "data/data.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/test_driver.h"

using namespace ui::testing;

namespace {

const std::string password_key = "-INPUT_ADMIN_PASSWORD-";

class WindowPopupAdminPassword : public testing::Test {
  protected:
    void SetUp() override {
        init_directory();
        init_settings();
    }
};

bool run_prompt(Script script) {
    return run_script(window_popup_admin_password, std::move(script));
}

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

TEST_F(WindowPopupAdminPassword, CorrectPasswordAnswersTrueWithoutMessage) {
    EXPECT_TRUE(run_prompt({
        expect_title("Enter Admin Password"),
        expect_focus(password_key),
        check("the field is masked and starts empty",
              [](ui::Window& window) {
                  auto* field = qobject_cast<QLineEdit*>(window.widget(password_key));
                  ASSERT_NE(field, nullptr);
                  EXPECT_EQ(field->echoMode(), QLineEdit::Password);
                  EXPECT_EQ(window.text_of(password_key), "");
              }),
        type(password_key, get_default_admin_password()),
        press(Qt::Key_Return),
    }));
    EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"pop", "tick"}));
}

TEST_F(WindowPopupAdminPassword, RefusalsAreReportedAfterThePromptCloses) {
    struct Case {
        std::string typed;
        std::string title;
        std::string text;
    };
    const std::string password = get_default_admin_password();
    const std::vector<Case> cases{
        {"", "Incomplete Form", "The password must not be left blank."},
        {"wrong", "Invalid Input", "The password entered is invalid."},
        {" " + password, "Invalid Input", "The password entered is invalid."},
        {password + " ", "Invalid Input", "The password entered is invalid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        Script script;
        if (!c.typed.empty()) {
            script.push_back(type(password_key, c.typed));
        }
        script.insert(script.end(), {press(Qt::Key_Return), expect_popup(c.title, c.text),
                                     expect_prompt_closed(), press(Qt::Key_Return)});
        EXPECT_FALSE(run_prompt(script));
    }
}

TEST_F(WindowPopupAdminPassword, CancelAnswersFalseWithoutMessage) {
    const std::vector<std::pair<std::string, Step>> ways{
        {"Escape", press(Qt::Key_Escape)},
        {"Cancel button", click("-BUTTON_CANCEL-")},
        {"close button", close_window()},
    };
    for (const auto& [name, step] : ways) {
        SCOPED_TRACE(name);
        // Even with the right password typed, cancelling is a no.
        EXPECT_FALSE(run_prompt({type(password_key, get_default_admin_password()), step}));
        EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"pop", "tick"}));
    }
}

TEST_F(WindowPopupAdminPassword, ReadsTheSettingAtConfirm) {
    // A change made while the prompt is open counts; the old password no longer does.
    const Step change_password = act("change the admin password", [](ui::Window&) {
        set_value_setting("Admin Password", hash_password("new secret"));
    });
    EXPECT_TRUE(run_prompt({change_password, type(password_key, "new secret"), press(Qt::Key_Return)}));
    EXPECT_FALSE(run_prompt({type(password_key, get_default_admin_password()), press(Qt::Key_Return),
                             expect_popup("Invalid Input", "The password entered is invalid."),
                             press(Qt::Key_Return)}));
}

TEST_F(WindowPopupAdminPassword, AcceptsAPasswordStoredAsPlainText) {
    set_value_setting("Admin Password", std::string("4321"));
    EXPECT_TRUE(run_prompt({type(password_key, "4321"), press(Qt::Key_Return)}));
}
