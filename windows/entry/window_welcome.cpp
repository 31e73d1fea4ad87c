// The program's home: users log in, guests enter, visitors go on to register or to the Info window.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/trigger_popups.h"
#include "data/data.h"
#include "entry/password_attempts.h"
#include "entry/welcome_keys.h"
#include "forms/log_in_form.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

namespace key = keys::welcome;
constexpr ui::Size input_box{1575, 65};
// The fields stand in one column whatever the labels' widths in the fonts at hand.
constexpr int field_column = 291;

void show_warning(const std::string& title, const std::string& text) {
    window_popup_general({.title = title, .text = text, .button_true = "Okay"});
}

void empty_inputs(ui::Window& window) {
    window.set_text(key::username, "");
    window.set_text(key::password, "");
    window.focus(key::username);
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

// The inputs emptied or kept and the focus placed as the check decided, then one message per trigger.
void show_missing(ui::Window& window, const forms::LogInInput& typed, const forms::LogInCheck& check) {
    if (check.shown.password != typed.password) {
        window.set_text(key::password, check.shown.password);
    }
    if (check.shown.username != typed.username) {
        window.set_text(key::username, check.shown.username);
    }
    if (check.focus) {
        window.focus(*check.focus == forms::LogInField::username ? key::username : key::password);
    }
    show_trigger_popups(check.triggers, trigger_popups(forms::log_in_messages));
}

// User Log In: the user's Store, or nothing when the form or the account refuses.
std::optional<WindowResult> log_in_user(ui::Window& window) {
    play_sound("tick");
    const forms::LogInInput typed{.username = window.text_of(key::username),
                                  .password = window.text_of(key::password)};
    const forms::LogInCheck check = forms::check_log_in(typed);
    if (!check.triggers.empty()) {
        show_missing(window, typed, check);
        return std::nullopt;
    }
    empty_inputs(window);
    if (forms::is_refused_log_in_username(typed.username, [](const std::string& username) {
            return get_exists_table("Users", "Username", Value{username});
        })) {
        show_warning("Invalid Input", "The credentials entered are invalid.");
        return std::nullopt;
    }
    // Exactly as typed: neither trimmed nor case-folded. Tries are counted for any username, known or not,
    // so the pause tells nothing about which accounts exist, and for the counter across all of them.
    const PasswordAnswer answer = check_password_attempt(
        user_log_in_counts(typed.username), typed.password,
        [&](const std::string& password) { return authenticate_user(typed.username, password); });
    if (answer.verdict == PasswordAnswer::Verdict::wait) {
        window_popup_too_many_attempts(answer.wait_seconds);
        return std::nullopt;
    }
    if (answer.verdict == PasswordAnswer::Verdict::wrong) {
        show_warning("Invalid Input", "The credentials entered are invalid.");
        return std::nullopt;
    }
    // Read in this order: the balance, the limit, and the lock only once the debt is within the limit.
    const double balance = user_value<double>(typed.username, "Balance");
    const double limit = max_user_debt();
    switch (forms::check_account(balance, limit,
                                 [&] { return user_value<std::int64_t>(typed.username, "Locked") == 1; })) {
        case forms::AccountAccess::debt_exceeded:
            show_warning("Max Debt Exceeded", "Please pay your tab to access your account.");
            return std::nullopt;
        case forms::AccountAccess::locked:
            show_warning("Account Locked", "The admin has locked your account.");
            return std::nullopt;
        case forms::AccountAccess::open:
            break;
    }
    window.close();
    return WindowResult{WindowState::store, typed.username, Mode::user};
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
    return WindowResult{WindowState::store, std::nullopt, Mode::guest};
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
                      .children = {{ui::input({.key = key::username, .width_characters = 57})}}})},
            ui::vertical_gap(24),
            {ui::gap(8), ui::text({.text = "Password:", .width = field_column - 8}),
             ui::box({.size = input_box,
                      .children = {{ui::input(
                          {.key = key::password, .width_characters = 57, .masked = true})}}})},
            ui::vertical_gap(21),
            ui::centred({ui::button({.label = "User Log In [ENTER]", .key = key::user_log_in}),
                         ui::button({.label = "Guest Log In [PGDN]", .key = key::guest_log_in}),
                         ui::button({.label = "Register [PGUP]", .key = key::register_user}),
                         ui::button({.label = "Info [END]", .key = key::info})}),
        });
    // Escape stays unbound: no key leaves this window or ends the program.
    return ui::EventLoop<WindowResult>(window)
        .ends_on(ui::close_attempted,
                 [&]() -> std::optional<WindowResult> {
                     play_sound("tick");
                     empty_inputs(window);
                     if (window_popup_general({.title = "Confirm Exit",
                                               .icon = "exit",
                                               .text = "Are you sure you want to exit the program?",
                                               .button_false = "Cancel",
                                               .button_true = "Confirm"}) != true) {
                         return std::nullopt;
                     }
                     window.close();
                     return WindowResult{WindowState::exit, std::nullopt, Mode::user};
                 })
        .ends_on(key::user_log_in, Qt::Key_Return, [&] { return log_in_user(window); })
        .ends_on(key::guest_log_in, Qt::Key_PageDown, [&] { return log_in_guest(window); })
        .ends_on(
            key::register_user, Qt::Key_PageUp,
            [&] {
                return ui::leave(window, WindowResult{WindowState::register_user, std::nullopt, Mode::user});
            })
        .ends_on(key::info, Qt::Key_End,
                 [&] {
                     return ui::leave(window, WindowResult{WindowState::info, std::nullopt, Mode::user});
                 })
        .first_pass([&] { window.focus(key::username); })
        .run();
}
