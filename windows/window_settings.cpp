// The Settings: the admin password, the maximum debt of a user, guest mode and whether the setup wizard runs
// at the next start.
#include <exception>
#include <string>
#include <vector>

#include "data/data.h"
#include "forms/text_rules.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/info_field_row.h"
#include "windows/windows.h"

namespace {

// These keys address elements of the window. The setting names further down address values in
// storage; the two sets are not interchangeable, although both are plain strings.
constexpr const char* key_new_password = "-INPUT_NEW_ADMIN_PASSWORD-";
constexpr const char* key_confirm_password = "-INPUT_CONFIRM_NEW_ADMIN_PASSWORD-";
constexpr const char* key_max_user_debt = "-INPUT_MAX_USER_DEBT-";
constexpr const char* key_guest_mode = "-COMBO_GUEST_MODE_ENABLED-";
constexpr const char* key_launch_configuration = "-COMBO_LAUNCH_CONFIGURATION-";
constexpr const char* key_go_back = "-BUTTON_GO_BACK-";
constexpr const char* key_save = "-BUTTON_SAVE-";
constexpr ui::Size combo_box{368, 65};

// Reading and writing a setting go through the same constant, so a value is looked up under the
// very name it was stored under.
constexpr const char* setting_admin_password = "Admin Password";
constexpr const char* setting_max_user_debt = "Max User Debt";
constexpr const char* setting_guest_mode = "Guest Mode Enabled";
constexpr const char* setting_launch_configuration = "Launch Program Setup Wizard";

// The spelling has to match the items of choice_combo, and pick_choice tests for "True". The
// success messages quote the same words.
std::string choice_text(bool choice) {
    return choice ? "True" : "False";
}

bool stored_boolean(const char* setting) {
    return value_boolean(get_value_setting(setting));
}

// What the window holds while it is open; the combos and a changed maximum debt update it.
struct SettingsState {
    // This is the amount as stored and may hold fractions of a cent until the user saves another
    // one, which is why comparisons go through shown_amount.
    double max_user_debt = 0;
    // A pick in a combo changes this value and the next one at once, so until Save they may differ
    // from what is stored.
    bool guest_mode_enabled = false;
    bool launch_configuration = false;
};

// The combo starts on the stored choice; both the items and the initial text must use the two
// words of choice_text.
ui::Element choice_combo(const std::string& key, bool choice) {
    return ui::box({.size = combo_box,
                    .children = {{ui::combo({.key = key,
                                             .items = {"True", "False"},
                                             .initial = choice_text(choice),
                                             .width_characters = 13})}}});
}

// The layout is built once, from the state as read at opening. Later changes reach the window
// through set_text or through the combos themselves.
ui::Layout settings_layout(const SettingsState& state) {
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("SETTINGS")}),
        ui::centred({ui::subheading("Manage program settings.")}),
        ui::vertical_gap(31),
        info_field_row(8, "New Admin Password:", 231, "Only required if changing admin password.",
                       ui::input({.key = key_new_password, .width_characters = 13, .masked = true})),
        ui::vertical_gap(24),
        info_field_row(10, "Confirm New Admin Password:", 37, "Must match new admin password.",
                       ui::input({.key = key_confirm_password, .width_characters = 13, .masked = true})),
        ui::vertical_gap(24),
        info_field_row(9, "Max User Debt:", 398, "Denies a user access if exceeded.",
                       ui::input({.key = key_max_user_debt,
                                  .width_characters = 13,
                                  .text = convert_money(state.max_user_debt)})),
        ui::vertical_gap(24),
        info_field_row(10, "Guest Mode Enabled:", 263, "Allow guests to log in.",
                       choice_combo(key_guest_mode, state.guest_mode_enabled)),
        ui::vertical_gap(24),
        info_field_row(9, "Launch Program Setup Wizard:", 47, "Prompt setup upon launch.",
                       choice_combo(key_launch_configuration, state.launch_configuration)),
        ui::vertical_gap(21),
        ui::centred({ui::button({.label = "Go Back [ESC]", .key = key_go_back}),
                     ui::button({.label = "Save [ENTER]", .key = key_save})}),
    };
}

// The maximum debt as the window shows it: whole cents, so a hand-written 30.004 counts as the $30.00 shown.
double shown_amount(double amount) {
    return round_to_cents(amount);
}

// The typed amount is stored only if it can be read, differs from the current one and is above
// zero. However that ends, the field is then rewritten from the state, so a refused entry gives
// way to the amount still in force.
void save_max_user_debt(ui::Window& window, SettingsState& state, std::vector<std::string>& triggers) {
    const std::string typed = window.text_of(key_max_user_debt);
    try {
        const double amount = convert_money(typed);
        // An untouched field must count as no change. With 30.004 stored the field shows $30.00
        // and is read back as 30; compared with the raw 30.004 that would look like a new amount,
        // and each Save would write it.
        if (amount != shown_amount(state.max_user_debt)) {
            if (amount > 0) {
                // The write comes before the state is updated. If it throws, the state keeps the
                // old amount, and the lines after the catch put that amount back in the field.
                set_value_setting(setting_max_user_debt, amount);
                state.max_user_debt = amount;
                append_triggers(triggers, "-MAX_USER_DEBT_CHANGED-");
            } else {
                // Zero and negative amounts end here, and the state is left alone: typing 0 while
                // 50 is in force reports the message and brings the 50 back.
                append_triggers(triggers, "-MAX_USER_DEBT_LOW-");
            }
        }
    } catch (const std::exception&) {
        // Any failure between reading the text and storing the amount is the amount's fault to the user.
        append_triggers(triggers,
                        forms::is_blank(typed) ? "-MAX_USER_DEBT_BLANK-" : "-MAX_USER_DEBT_INVALID-");
    }
    window.set_text(key_max_user_debt, convert_money(state.max_user_debt));
    // The focus goes to this field even when the amount is unchanged. save_admin_password runs
    // afterwards and takes the focus over if it has something to report.
    window.focus(key_max_user_debt);
}

// The two fields as they were when Save was pressed; clearing them moves the focus to the first.
void save_admin_password(ui::Window& window, const std::string& typed_new, const std::string& typed_confirm,
                         std::vector<std::string>& triggers) {
    // The list may already hold triggers of the other settings, so only its growth shows whether
    // this method reported anything. With a changed guest mode and a changed debt it starts at 2.
    const std::size_t before = triggers.size();
    // Comparing the two tests for emptiness is true when exactly one field is filled. Two empty
    // fields mean the password is to be left as it is, and nothing is reported.
    if (typed_new.empty() != typed_confirm.empty()) {
        append_triggers(triggers, "-NEW_ADMIN_PASSWORD_BLANK-");
    }
    // This is independent of the other checks: "a b" with an empty confirmation reports both the
    // blank and the space.
    if (forms::contains_space(typed_new) || forms::contains_space(typed_confirm)) {
        append_triggers(triggers, "-NEW_ADMIN_PASSWORD_SPACE-");
    }
    if (!typed_new.empty() && !typed_confirm.empty() && typed_new != typed_confirm) {
        append_triggers(triggers, "-NEW_ADMIN_PASSWORD_MISMATCH-");
    }
    // Only a pair that passed all three checks gets here. Testing typed_new for spaces is enough,
    // because the confirmation is equal to it by then.
    if (!typed_new.empty() && typed_new == typed_confirm && !forms::contains_space(typed_new)) {
        // Checked as the admin password popup checks it, so a password kept in plain text counts too.
        if (verify_password(typed_new, value_text(get_value_setting(setting_admin_password)))) {
            append_triggers(triggers, "-NEW_ADMIN_PASSWORD_SAME-");
        } else {
            // The typed password goes into the settings as the result of hash_password, not as it
            // was typed.
            set_value_setting(setting_admin_password, hash_password(typed_new));
            append_triggers(triggers, "-NEW_ADMIN_PASSWORD_CHANGED-");
        }
    }
    // Any filled field leads to some trigger, whether of failure or success, so the list is
    // unchanged only when both fields were empty and there is nothing to clear.
    if (triggers.size() != before) {
        window.set_text(key_new_password, "");
        window.set_text(key_confirm_password, "");
        window.focus(key_new_password);
    }
}

// Stores what changed, each setting in its own write of the file, and returns what the popups report.
std::vector<std::string> save_settings(ui::Window& window, SettingsState& state) {
    const std::string typed_new = window.text_of(key_new_password);
    const std::string typed_confirm = window.text_of(key_confirm_password);
    std::vector<std::string> triggers;
    // The combos are compared with the file read afresh, so a second Save stores nothing.
    if (state.launch_configuration != stored_boolean(setting_launch_configuration)) {
        set_value_setting(setting_launch_configuration, state.launch_configuration);
        append_triggers(triggers, "-LAUNCH_CONFIGURATION_CHANGED-");
    }
    if (state.guest_mode_enabled != stored_boolean(setting_guest_mode)) {
        set_value_setting(setting_guest_mode, state.guest_mode_enabled);
        append_triggers(triggers, "-GUEST_MODE_ENABLED_CHANGED-");
    }
    // The debt comes before the password because both move the focus. If only the debt is refused,
    // the cursor stays in its field; if the password reports something, it ends in the password
    // field.
    save_max_user_debt(window, state, triggers);
    save_admin_password(window, typed_new, typed_confirm, triggers);
    return triggers;
}

// The order in which the popups report, which is the reverse of the order of the writes.
std::vector<TriggerPopup> settings_messages(const SettingsState& state) {
    // The texts quote the state, so the list has to be built after saving. Built earlier, it would
    // announce the old debt as the one just set. The amounts and choices are filled in even for
    // messages that are not shown.
    return {
        {"-NEW_ADMIN_PASSWORD_BLANK-", "Incomplete Form", "warning",
         "Both password fields must be filled to set the new password."},
        {"-NEW_ADMIN_PASSWORD_SPACE-", "Invalid Input", "warning",
         "The new password must not contain any spaces."},
        {"-NEW_ADMIN_PASSWORD_MISMATCH-", "Invalid Input", "warning",
         "The new password and new password confirmation must match."},
        {"-NEW_ADMIN_PASSWORD_SAME-", "Invalid Input", "warning",
         "The new password entered is already in use."},
        {"-NEW_ADMIN_PASSWORD_CHANGED-", "Admin Password Set", "success", "The new password has been set."},
        {"-MAX_USER_DEBT_BLANK-", "Incomplete Form", "warning", "The max user debt must not be left blank."},
        {"-MAX_USER_DEBT_INVALID-", "Invalid Input", "warning", "The max user debt must be a dollar amount."},
        {"-MAX_USER_DEBT_LOW-", "Invalid Input", "warning", "The max user debt must be above zero."},
        {"-MAX_USER_DEBT_CHANGED-", "Max User Debt Set", "success",
         "The max user debt has been set to " + convert_money(state.max_user_debt) + "."},
        {"-GUEST_MODE_ENABLED_CHANGED-", "Guest Mode Enabled Set", "success",
         "The guest mode preference has been set to \"" + choice_text(state.guest_mode_enabled) + "\"."},
        {"-LAUNCH_CONFIGURATION_CHANGED-", "Launch Program Setup Wizard Set", "success",
         "The setup wizard preference has been set to \"" + choice_text(state.launch_configuration) + "\"."},
    };
}

// A pick in a True / False combo: "tick" when it changes the kept value, "nope" when it repeats it.
void pick_choice(ui::Window& window, const std::string& key, bool& kept) {
    // Any text other than "True" counts as false. The result goes through the reference straight
    // into the window's state; nothing is written to storage before Save.
    const bool choice = window.text_of(key) == "True";
    if (choice != kept) {
        play_sound("tick");
        kept = choice;
    } else {
        play_sound("nope");
    }
    window.clear_highlight(key);
}

}  // namespace

std::string window_settings() {
    // The values are assigned by position, in the order the members are declared. The last two are
    // both bool, so swapping them would still compile and would show each preference in the
    // other's combo.
    SettingsState state{value_amount(get_value_setting(setting_max_user_debt)),
                        stored_boolean(setting_guest_mode), stored_boolean(setting_launch_configuration)};

    ui::Window window(ui::main_title("Settings"), ui::Size{1210, 804}, settings_layout(state));

    for (;;) {
        const ui::Event event = window.read();
        // Leaving asks no question: picks and typed texts that were not saved are dropped along
        // with the state.
        if (event == key_go_back || event == ui::close_attempted) {
            play_sound("tick");
            window.close();
            return "admin";
        }
        if (event == key_guest_mode) {
            pick_choice(window, key_guest_mode, state.guest_mode_enabled);
            continue;
        }
        if (event == key_launch_configuration) {
            pick_choice(window, key_launch_configuration, state.launch_configuration);
            continue;
        }
        if (event == key_save) {
            play_sound("tick");
            const std::vector<std::string> triggers = save_settings(window, state);
            // The list also holds refusals, so an empty one means that nothing was changed and
            // nothing was rejected.
            if (triggers.empty()) {
                window.focus(key_new_password);
                window_popup_general({.title = "No Change",
                                      .text = "No changes have been made to settings.",
                                      .button_true = "Okay"});
            } else {
                // One Save can report several results together, such as a changed guest mode
                // beside a refused password, since a failed setting does not undo or hold back the
                // others.
                show_trigger_popups(triggers, settings_messages(state));
            }
            continue;
        }
        if (window.first_pass()) {
            // Return has the same effect as the Save button and Escape the same as Go Back,
            // because both arrive as the events of those buttons.
            window.bind(Qt::Key_Escape, key_go_back);
            window.bind(Qt::Key_Return, key_save);
            window.focus(key_new_password);
            finish_first_pass(window);
        }
    }
}
