// What the Settings window's Save makes of the typed passwords, the typed maximum debt and the two
// True / False choices: which settings to store, in which order, and which triggers the refused parts
// raise. The changes raise their triggers when they are stored.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/decision.h"

namespace forms {

namespace settings_trigger {
inline constexpr Trigger password_blank{"-NEW_ADMIN_PASSWORD_BLANK-"};
inline constexpr Trigger password_space{"-NEW_ADMIN_PASSWORD_SPACE-"};
inline constexpr Trigger password_mismatch{"-NEW_ADMIN_PASSWORD_MISMATCH-"};
inline constexpr Trigger password_same{"-NEW_ADMIN_PASSWORD_SAME-"};
inline constexpr Trigger password_changed{"-NEW_ADMIN_PASSWORD_CHANGED-"};
inline constexpr Trigger debt_blank{"-MAX_USER_DEBT_BLANK-"};
inline constexpr Trigger debt_invalid{"-MAX_USER_DEBT_INVALID-"};
inline constexpr Trigger debt_low{"-MAX_USER_DEBT_LOW-"};
inline constexpr Trigger debt_changed{"-MAX_USER_DEBT_CHANGED-"};
inline constexpr Trigger guest_mode_changed{"-GUEST_MODE_ENABLED_CHANGED-"};
inline constexpr Trigger launch_configuration_changed{"-LAUNCH_CONFIGURATION_CHANGED-"};
}  // namespace settings_trigger

// Every trigger of the Settings form, and its messages in the order in which the popups report: password,
// maximum debt, guest mode, setup wizard. %s is the value stored: the maximum debt as money, a choice as
// its True / False text.
inline constexpr std::array<Trigger, 11> settings_triggers{settings_trigger::password_blank,
                                                           settings_trigger::password_space,
                                                           settings_trigger::password_mismatch,
                                                           settings_trigger::password_same,
                                                           settings_trigger::password_changed,
                                                           settings_trigger::debt_blank,
                                                           settings_trigger::debt_invalid,
                                                           settings_trigger::debt_low,
                                                           settings_trigger::debt_changed,
                                                           settings_trigger::guest_mode_changed,
                                                           settings_trigger::launch_configuration_changed};
inline constexpr std::array<TriggerText, 11> settings_messages{{
    {settings_trigger::password_blank, "Incomplete Form", "warning",
     "Both password fields must be filled to set the new password."},
    {settings_trigger::password_space, "Invalid Input", "warning",
     "The new password must not contain any spaces."},
    {settings_trigger::password_mismatch, "Invalid Input", "warning",
     "The new password and new password confirmation must match."},
    {settings_trigger::password_same, "Invalid Input", "warning",
     "The new password entered is already in use."},
    {settings_trigger::password_changed, "Admin Password Set", "success", "The new password has been set."},
    {settings_trigger::debt_blank, "Incomplete Form", "warning", "The max user debt must not be left blank."},
    {settings_trigger::debt_invalid, "Invalid Input", "warning",
     "The max user debt must be a dollar amount."},
    {settings_trigger::debt_low, "Invalid Input", "warning", "The max user debt must be above zero."},
    {settings_trigger::debt_changed, "Max User Debt Set", "success", "The max user debt has been set to %s."},
    {settings_trigger::guest_mode_changed, "Guest Mode Enabled Set", "success",
     "The guest mode preference has been set to \"%s\"."},
    {settings_trigger::launch_configuration_changed, "Launch Program Setup Wizard Set", "success",
     "The setup wizard preference has been set to \"%s\"."},
}};

// The text a True / False combo shows for a choice, and the choice that a picked text means.
std::string choice_text(bool choice);
bool choice_of(const std::string& text);

// What the window keeps while it is open: the combos and a stored maximum debt update it.
struct SettingsKept {
    double max_user_debt = 0;
    bool guest_mode_enabled = false;
    bool launch_configuration = false;
};

// The two choices as the settings file holds them when Save is pressed.
struct SettingsStored {
    bool guest_mode_enabled = false;
    bool launch_configuration = false;
};

struct SettingsTyped {
    std::string new_password{}, confirm_password{}, max_user_debt{};
};

// The settings one Save stores, each only when set, in the order of the fields here, and the triggers of
// the parts it refuses. A refused part stores nothing; the other parts store what they change all the same.
struct SettingsSavePlan {
    std::optional<bool> launch_configuration;   // differs from the file
    std::optional<bool> guest_mode_enabled;     // differs from the file
    std::optional<double> max_user_debt;        // an amount above zero other than the kept one
    std::optional<std::string> admin_password;  // the new password as typed; it is stored hashed
    std::vector<Trigger> refusals;              // maximum debt first, then the password's
    bool clear_passwords = false;               // any password trigger empties both password fields
};

// The password checks look at both fields as typed; password_in_use tells whether a password is the
// current admin password and is asked only about two equal passwords free of spaces.
SettingsSavePlan plan_settings_save(const SettingsTyped& typed, const SettingsKept& kept,
                                    const SettingsStored& stored,
                                    const std::function<bool(const std::string&)>& password_in_use);

// The refusal of a maximum debt that could not be read as an amount: blank when the text is empty once its
// spaces are removed, invalid otherwise. A failure to store one is no refusal: it ends the program.
Trigger max_user_debt_refusal(const std::string& typed);

}  // namespace forms
