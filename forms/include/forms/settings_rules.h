// What the Settings window's Save makes of the typed passwords, the typed maximum debt and the two
// True / False choices: which settings to store, in which order, and which triggers the refused parts
// raise. The changes raise their triggers when they are stored.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {

namespace settings_trigger {
inline constexpr const char* password_blank = "-NEW_ADMIN_PASSWORD_BLANK-";
inline constexpr const char* password_space = "-NEW_ADMIN_PASSWORD_SPACE-";
inline constexpr const char* password_mismatch = "-NEW_ADMIN_PASSWORD_MISMATCH-";
inline constexpr const char* password_same = "-NEW_ADMIN_PASSWORD_SAME-";
inline constexpr const char* password_changed = "-NEW_ADMIN_PASSWORD_CHANGED-";
inline constexpr const char* debt_blank = "-MAX_USER_DEBT_BLANK-";
inline constexpr const char* debt_invalid = "-MAX_USER_DEBT_INVALID-";
inline constexpr const char* debt_low = "-MAX_USER_DEBT_LOW-";
inline constexpr const char* debt_changed = "-MAX_USER_DEBT_CHANGED-";
inline constexpr const char* guest_mode_changed = "-GUEST_MODE_ENABLED_CHANGED-";
inline constexpr const char* launch_configuration_changed = "-LAUNCH_CONFIGURATION_CHANGED-";
}  // namespace settings_trigger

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
    std::vector<std::string> refusals;          // maximum debt first, then the password's
    bool clear_passwords = false;               // any password trigger empties both password fields
};

// The password checks look at both fields as typed; password_in_use tells whether a password is the
// current admin password and is asked only about two equal passwords free of spaces.
SettingsSavePlan plan_settings_save(const SettingsTyped& typed, const SettingsKept& kept,
                                    const SettingsStored& stored,
                                    const std::function<bool(const std::string&)>& password_in_use);

// The refusal of a maximum debt that could not be read as an amount: blank when the text is empty once its
// spaces are removed, invalid otherwise. A failure to store one is no refusal: it ends the program.
const char* max_user_debt_refusal(const std::string& typed);

}  // namespace forms
