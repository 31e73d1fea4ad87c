// The Profile: a logged-in user changes the password and the log-out question of the Store.
#include <algorithm>
#include <cstdint>
#include <variant>
#include <vector>

#include "data/data.h"
#include "forms/text_rules.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

constexpr const char* key_new_password = "-INPUT_NEW_PASSWORD-";
constexpr const char* key_confirm_password = "-INPUT_CONFIRM_NEW_PASSWORD-";
constexpr const char* key_ask_log_out = "-COMBO_ASK_LOG_OUT-";
constexpr const char* key_go_back = "-BUTTON_GO_BACK-";
constexpr const char* key_save = "-BUTTON_SAVE-";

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
                                     .children = {{ui::combo({.key = key_ask_log_out,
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
         ui::input({.key = key_new_password, .width_characters = 13, .masked = true})},
        ui::vertical_gap(24),
        {ui::gap(10), ui::text("Confirm New Password:"), ui::gap(37),
         ui::info_marker("Must match new password."), ui::gap(7),
         ui::input({.key = key_confirm_password, .width_characters = 13, .masked = true})},
        ui::vertical_gap(24),
        {ui::gap(12), ui::text("Ask Log Out:"), ui::gap(292), ui::info_marker("Ask before logging out."),
         ui::gap(7), combo_box},
        ui::vertical_gap(19),
        ui::centred({ui::button({.label = "Go Back [ESC]", .key = key_go_back}),
                     ui::button({.label = "Save [ENTER]", .key = key_save})}),
    };
}

// The messages of one Save, in the order the user reads them whatever order the checks found them in.
void show_profile_messages(const std::vector<std::string>& triggers, bool ask_log_out) {
    const std::vector<TriggerPopup> messages{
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
    };
    show_trigger_popups(triggers, messages);
}

}  // namespace

std::string window_profile(const std::string& username) {
    bool ask_log_out = stored_ask_log_out(username);
    std::vector<std::string> triggers;

    ui::Window window(ui::main_title("Profile"), ui::Size{1053, 626}, profile_layout(ask_log_out));

    for (;;) {
        const ui::Event event = window.read();
        if (event == key_go_back || event == ui::close_attempted) {
            play_sound("tick");
            window.close();
            return "store";
        }
        if (event == key_ask_log_out) {
            const bool choice = window.text_of(key_ask_log_out) == "True";
            if (choice != ask_log_out) {
                play_sound("tick");
                ask_log_out = choice;
            } else {
                play_sound("nope");
            }
            window.clear_highlight(key_ask_log_out);
            continue;
        }
        if (event == key_save) {
            play_sound("tick");
            const std::string password_new = window.text_of(key_new_password);
            const std::string password_confirm = window.text_of(key_confirm_password);
            if (password_new.empty() != password_confirm.empty()) {
                append_triggers(triggers, "-NEW_PASSWORD_BLANK-");
            }
            if (forms::contains_space(password_new) || forms::contains_space(password_confirm)) {
                append_triggers(triggers, "-NEW_PASSWORD_SPACE-");
            }
            if (!password_new.empty() && !password_confirm.empty() && password_new != password_confirm) {
                append_triggers(triggers, "-NEW_PASSWORD_MISMATCH-");
            }
            if (!password_new.empty() && password_new == password_confirm &&
                !forms::contains_space(password_new)) {
                if (verify_password(password_new, stored_password(username))) {
                    append_triggers(triggers, "-NEW_PASSWORD_SAME-");
                } else {
                    set_value_table("Users", "Username", Value{username}, "Password",
                                    Value{hash_password(password_new)});
                    append_triggers(triggers, "-NEW_PASSWORD_CHANGED-");
                }
            }
            // The preference is saved whatever the password checks found.
            if (ask_log_out != stored_ask_log_out(username)) {
                set_value_table("Users", "Username", Value{username}, "Ask Log Out",
                                Value{std::int64_t{ask_log_out ? 1 : 0}});
                append_triggers(triggers, "-ASK_LOG_OUT_CHANGED-");
            }
            window.set_text(key_new_password, "");
            window.set_text(key_confirm_password, "");
            window.focus(key_new_password);
            if (triggers.empty()) {
                window_popup_general({.title = "No Change",
                                      .text = "No changes have been made to your profile.",
                                      .button_true = "Okay"});
            } else {
                show_profile_messages(triggers, ask_log_out);
                triggers.clear();
            }
            continue;
        }
        if (window.first_pass()) {
            window.bind(Qt::Key_Escape, key_go_back);
            window.bind(Qt::Key_Return, key_save);
            window.focus(key_new_password);
            finish_first_pass(window);
        }
    }
}
