// The Profile: a logged-in user changes the password and the log-out question of the Store.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/data.h"
#include "data/operations_entry.h"
#include "entry/profile_keys.h"
#include "forms/profile_form.h"
#include "ui/event_keys.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/save_flow.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

namespace key = keys::profile;

bool stored_ask_log_out(const std::string& username) {
    const Value value = get_value_table("Users", "Username", Value{username}, "Ask Log Out");
    const auto* number = std::get_if<std::int64_t>(&value);
    return number != nullptr && *number != 0;
}

std::string stored_password(const std::string& username) {
    const Value value = get_value_table("Users", "Username", Value{username}, "Password");
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string{};
}

std::string choice_text(bool choice) {
    return choice ? "True" : "False";
}

ui::Layout profile_layout(bool ask_log_out) {
    ui::Element combo_box = ui::box({.size = {368, 67},
                                     .children = {{ui::combo({.key = key::ask_log_out,
                                                              .items = {"True", "False"},
                                                              .initial = choice_text(ask_log_out),
                                                              .width_characters = 13})}}});
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("PROFILE")}),
        ui::centred({ui::subheading("Manage account settings.")}),
        ui::vertical_gap(31),
        {ui::gap(8), ui::text("New Password:"), ui::gap(231),
         ui::info_marker("Only required if changing password."), ui::gap(7),
         ui::input({.key = key::new_password, .width_characters = 13, .masked = true})},
        ui::vertical_gap(24),
        {ui::gap(10), ui::text("Confirm New Password:"), ui::gap(37),
         ui::info_marker("Must match new password."), ui::gap(7),
         ui::input({.key = key::confirm_password, .width_characters = 13, .masked = true})},
        ui::vertical_gap(24),
        {ui::gap(12), ui::text("Ask Log Out:"), ui::gap(292), ui::info_marker("Ask before logging out."),
         ui::gap(7), combo_box},
        ui::vertical_gap(19),
        ui::centred({ui::button({.label = "Go Back [ESC]", .key = keys::go_back}),
                     ui::button({.label = "Save [ENTER]", .key = key::save})}),
    };
}

// Raised when the account was deleted while the window was open: nothing of the Save is stored.
constexpr const char* account_gone = "-ACCOUNT_GONE-";

// The messages of one Save, in the order the user reads them whatever order the checks found them in.
std::vector<TriggerPopup> profile_messages(bool ask_log_out) {
    return {
        {"-NEW_PASSWORD_BLANK-", "Incomplete Form", "warning",
         "Both password fields must be filled to set your new password."},
        {"-NEW_PASSWORD_SPACE-", "Invalid Input", "warning",
         "Your new password must not contain any spaces."},
        {"-NEW_PASSWORD_MISMATCH-", "Invalid Input", "warning",
         "Your new password and new password confirmation must match."},
        {"-NEW_PASSWORD_SAME-", "Invalid Input", "warning", "Your new password is already in use."},
        {"-NEW_PASSWORD_CHANGED-", "Password Set", "success", "Your new password has been set."},
        {"-ASK_LOG_OUT_CHANGED-", "Ask Log Out Set", "success",
         "Your ask log out preference has been set to \"" + choice_text(ask_log_out) + "\"."},
        {account_gone, "Account Unavailable", "warning", "This account no longer exists."},
    };
}

// A new choice of the combo: "tick" when it differs from the one held, "nope" when it is the same.
void follow_choice(ui::Window& window, bool& ask_log_out) {
    const bool choice = window.text_of(key::ask_log_out) == "True";
    if (choice != ask_log_out) {
        play_sound("tick");
        ask_log_out = choice;
    } else {
        play_sound("nope");
    }
    window.clear_highlight(key::ask_log_out);
}

// Save asks no question; it stores what changed and says what it did, or that nothing changed.
void save_profile(ui::Window& window, const std::string& username, bool ask_log_out) {
    play_sound("tick");
    ui::run_save(ui::SaveSteps<forms::ProfileSave>{
        .check = [&](ui::Triggers& triggers) -> std::optional<forms::ProfileSave> {
            forms::ProfileSave save =
                forms::decide_profile_save({.new_password = window.text_of(key::new_password),
                                            .confirm_password = window.text_of(key::confirm_password),
                                            .ask_log_out = ask_log_out,
                                            .stored_ask_log_out = stored_ask_log_out(username)},
                                           [&username](const std::string& typed) {
                                               return verify_password(typed, stored_password(username));
                                           });
            triggers = save.triggers;
            return save;
        },
        .write =
            [&](const forms::ProfileSave& save, ui::Triggers& triggers) {
                const Outcome<ProfileUpdated> outcome = update_profile(
                    {.username = username, .password = save.new_password, .ask_log_out = save.ask_log_out});
                if (std::holds_alternative<Refusal>(outcome)) {
                    triggers = {account_gone};  // nothing was stored, whatever the checks found
                }
            },
        .report =
            [&](const ui::Triggers& triggers) {
                window.set_text(key::new_password, "");
                window.set_text(key::confirm_password, "");
                window.focus(key::new_password);
                if (triggers.empty()) {
                    window_popup_general({.title = "No Change",
                                          .text = "No changes have been made to your profile.",
                                          .button_true = "Okay"});
                }
            },
        .messages = [&] { return profile_messages(ask_log_out); },
    });
}

}  // namespace

std::string window_profile(const std::string& username) {
    bool ask_log_out = stored_ask_log_out(username);
    ui::Window window(ui::main_title("Profile"), ui::Size{1053, 626}, profile_layout(ask_log_out));

    return ui::EventLoop<std::string>(window)
        .back_to(keys::go_back, Qt::Key_Escape, "store")
        .leaves_when_idle(get_idle_time(IdleSide::user), "welcome")
        .on(key::ask_log_out, [&] { follow_choice(window, ask_log_out); })
        .on(key::save, Qt::Key_Return, [&] { save_profile(window, username, ask_log_out); })
        .first_pass([&] { window.focus(key::new_password); })
        .run();
}
