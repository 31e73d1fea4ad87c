// The program's home: users log in, guests enter, visitors go on to register or to the Info window.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "data/data.h"
#include "forms/text_rules.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

const char* const username_key = "-INPUT_USERNAME-";
const char* const password_key = "-INPUT_PASSWORD-";
const char* const user_log_in_key = "-BUTTON_USER_LOG_IN-";
const char* const guest_log_in_key = "-BUTTON_GUEST_LOG_IN-";
const char* const register_key = "-BUTTON_REGISTER-";
const char* const info_key = "-BUTTON_INFO-";
constexpr ui::Size input_box{1575, 65};
// The fields stand in one column whatever the labels' widths in the fonts at hand.
constexpr int field_column = 291;

void show_warning(const std::string& title, const std::string& text) {
    window_popup_general({.title = title, .text = text, .button_true = "Okay"});
}

void empty_inputs(ui::Window& window) {
    window.set_text(username_key, "");
    window.set_text(password_key, "");
    window.focus(username_key);
}

double max_user_debt() {
    const SettingValue value = get_value_setting("Max User Debt");
    if (const auto* number = std::get_if<double>(&value)) {
        return *number;
    }
    throw std::runtime_error("The setting \"Max User Debt\" in Data/Settings.yaml is not a number.");
}

bool guest_mode_enabled() {
    const SettingValue value = get_value_setting("Guest Mode Enabled");
    if (const auto* enabled = std::get_if<bool>(&value)) {
        return *enabled;
    }
    throw std::runtime_error(
        "The setting \"Guest Mode Enabled\" in Data/Settings.yaml is not true or false.");
}

// The limit is compared at the cent the user sees: a balance that shows as -$30.00 is at a limit of $30.00,
// even when sums of prices left it a hair below.
double shown_amount(double amount) {
    return convert_money(convert_money(amount));
}

// Balance and lock are read at the moment of the log-in: an admin may have changed either since.
template <typename Number>
Number user_value(const std::string& username, std::string_view property) {
    const Value value = get_value_table("Users", "Username", username, property);
    if (const auto* number = std::get_if<Number>(&value)) {
        return *number;
    }
    throw std::runtime_error("The user's \"" + std::string(property) +
                             "\" in Data/Database.db has the wrong type.");
}

// User Log In: the user's Store, or nothing when the form or the account refuses.
std::optional<WindowResult> log_in_user(ui::Window& window) {
    play_sound("tick");
    std::vector<std::string> triggers;
    const std::string username = window.text_of(username_key);
    const std::string password = window.text_of(password_key);
    // A password of spaces is a password; only an empty one is missing.
    if (password.empty()) {
        window.set_text(password_key, "");
        window.focus(password_key);
        append_triggers(triggers, "-PASSWORD_BLANK-");
    }
    if (forms::is_blank(username)) {
        window.set_text(username_key, "");
        window.focus(username_key);
        append_triggers(triggers, "-USERNAME_BLANK-");
    }
    if (!triggers.empty()) {
        show_trigger_popups(
            triggers,
            {{"-USERNAME_BLANK-", "Incomplete Form", "warning", "Your username must not be left blank."},
             {"-PASSWORD_BLANK-", "Incomplete Form", "warning", "Your password must not be left blank."}});
        return std::nullopt;
    }
    empty_inputs(window);
    // Exactly as typed: neither trimmed nor case-folded.
    if (!authenticate_user(username, password)) {
        show_warning("Invalid Input", "The credentials entered are invalid.");
        return std::nullopt;
    }
    // Debt is refused first, so a locked user in debt learns to pay the tab.
    if (shown_amount(user_value<double>(username, "Balance")) < -shown_amount(max_user_debt())) {
        show_warning("Max Debt Exceeded", "Please pay your tab to access your account.");
        return std::nullopt;
    }
    if (user_value<std::int64_t>(username, "Locked") == 1) {
        show_warning("Account Locked", "The admin has locked your account.");
        return std::nullopt;
    }
    window.close();
    return WindowResult{"store", username, "user"};
}

// Guest Log In: the guest's Store once the agreement is accepted.
std::optional<WindowResult> log_in_guest(ui::Window& window) {
    play_sound("tick");
    empty_inputs(window);
    if (!guest_mode_enabled()) {
        show_warning("Guest Mode Disabled", "Guest mode is currently disabled.");
        return std::nullopt;
    }
    if (window_popup_general({.title = "Guest Mode Agreement",
                              .icon = "choice",
                              .text = "I agree to pay in full, immediately after buying.",
                              .button_false = "Decline",
                              .button_true = "Agree"}) != true) {
        return std::nullopt;
    }
    window.close();
    return WindowResult{"store", std::nullopt, "guest"};
}

}  // namespace

WindowResult window_welcome() {
    ui::Window window(
        ui::main_title("Welcome"), ui::Size{1903, 763},
        {
            ui::vertical_gap(19),
            ui::centred({ui::image({.picture = ui::picture_data("banner_tuckbook")})}),
            ui::vertical_gap(24),
            {ui::gap(10), ui::text({.text = "Username:", .width = field_column - 10}),
             ui::box({.size = input_box,
                      .children = {{ui::input({.key = username_key, .width_characters = 57})}}})},
            ui::vertical_gap(24),
            {ui::gap(8), ui::text({.text = "Password:", .width = field_column - 8}),
             ui::box(
                 {.size = input_box,
                  .children = {{ui::input({.key = password_key, .width_characters = 57, .masked = true})}}})},
            ui::vertical_gap(21),
            ui::centred({ui::button({.label = "User Log In [ENTER]", .key = user_log_in_key}),
                         ui::button({.label = "Guest Log In [PGDN]", .key = guest_log_in_key}),
                         ui::button({.label = "Register [PGUP]", .key = register_key}),
                         ui::button({.label = "Info [END]", .key = info_key})}),
        });
    for (;;) {
        const ui::Event event = window.read();
        if (event == ui::close_attempted) {
            play_sound("tick");
            empty_inputs(window);
            if (window_popup_general({.title = "Confirm Exit",
                                      .icon = "exit",
                                      .text = "Are you sure you want to exit the program?",
                                      .button_false = "Cancel",
                                      .button_true = "Confirm"}) == true) {
                window.close();
                return {"exit", std::nullopt, "user"};
            }
        }
        if (event == user_log_in_key) {
            if (const std::optional<WindowResult> result = log_in_user(window)) {
                return *result;
            }
        }
        if (event == guest_log_in_key) {
            if (const std::optional<WindowResult> result = log_in_guest(window)) {
                return *result;
            }
        }
        if (event == register_key) {
            play_sound("tick");
            window.close();
            return {"register", std::nullopt, "user"};
        }
        if (event == info_key) {
            play_sound("tick");
            window.close();
            return {"info", std::nullopt, "user"};
        }
        if (window.first_pass()) {
            // Escape stays unbound: no key leaves this window or ends the program.
            window.bind(Qt::Key_Return, user_log_in_key);
            window.bind(Qt::Key_PageDown, guest_log_in_key);
            window.bind(Qt::Key_PageUp, register_key);
            window.bind(Qt::Key_End, info_key);
            window.focus(username_key);
            finish_first_pass(window);
        }
    }
}
