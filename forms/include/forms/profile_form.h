// The rules of the Profile's Save: which trigger each typed pair of passwords raises and what is written.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/decision.h"

namespace forms {

namespace profile_trigger {
inline constexpr Trigger new_password_blank{"-NEW_PASSWORD_BLANK-"};
inline constexpr Trigger new_password_space{"-NEW_PASSWORD_SPACE-"};
inline constexpr Trigger new_password_mismatch{"-NEW_PASSWORD_MISMATCH-"};
inline constexpr Trigger new_password_same{"-NEW_PASSWORD_SAME-"};
inline constexpr Trigger new_password_changed{"-NEW_PASSWORD_CHANGED-"};
inline constexpr Trigger ask_log_out_changed{"-ASK_LOG_OUT_CHANGED-"};
// The account was deleted while the window was open: nothing of the Save is stored.
inline constexpr Trigger account_gone{"-ACCOUNT_GONE-"};
}  // namespace profile_trigger

// Every trigger of the Profile's Save, and its messages in the order the user reads them whatever order the
// checks found them in. %s is the ask log out choice saved.
inline constexpr std::array<Trigger, 7> profile_triggers{
    profile_trigger::new_password_blank,    profile_trigger::new_password_space,
    profile_trigger::new_password_mismatch, profile_trigger::new_password_same,
    profile_trigger::new_password_changed,  profile_trigger::ask_log_out_changed,
    profile_trigger::account_gone};
inline constexpr std::array<TriggerText, 7> profile_messages{{
    {profile_trigger::new_password_blank, "Incomplete Form", "warning",
     "Both password fields must be filled to set your new password."},
    {profile_trigger::new_password_space, "Invalid Input", "warning",
     "Your new password must not contain any spaces."},
    {profile_trigger::new_password_mismatch, "Invalid Input", "warning",
     "Your new password and new password confirmation must match."},
    {profile_trigger::new_password_same, "Invalid Input", "warning", "Your new password is already in use."},
    {profile_trigger::new_password_changed, "Password Set", "success", "Your new password has been set."},
    {profile_trigger::ask_log_out_changed, "Ask Log Out Set", "success",
     "Your ask log out preference has been set to \"%s\"."},
    {profile_trigger::account_gone, "Account Unavailable", "warning", "This account no longer exists."},
}};

struct ProfileSaveInput {
    std::string new_password{};
    std::string confirm_password{};
    bool ask_log_out = true;         // the choice shown
    bool stored_ask_log_out = true;  // the preference as stored at the moment of the Save
};

struct ProfileSave {
    std::vector<Trigger> triggers;            // in the order the checks found them
    std::optional<std::string> new_password;  // to be stored (hashed), when the password changes
    std::optional<bool> ask_log_out;          // to be stored, when the preference changes
};

// A new password is set only when both fields hold the same text without spaces that is not the current
// password; is_current_password is asked only then. The preference is saved whatever the password checks
// found.
ProfileSave decide_profile_save(const ProfileSaveInput& input,
                                const std::function<bool(const std::string&)>& is_current_password);

}  // namespace forms
