// The rules of the Profile's Save: which trigger each typed pair of passwords raises and what is written.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {

struct ProfileSaveInput {
    std::string new_password{};
    std::string confirm_password{};
    bool ask_log_out = true;         // the choice shown
    bool stored_ask_log_out = true;  // the preference as stored at the moment of the Save
};

struct ProfileSave {
    std::vector<std::string> triggers;        // in the order the checks found them
    std::optional<std::string> new_password;  // to be stored (hashed), when the password changes
    std::optional<bool> ask_log_out;          // to be stored, when the preference changes
};

// A new password is set only when both fields hold the same text without spaces that is not the current
// password; is_current_password is asked only then. The preference is saved whatever the password checks
// found.
ProfileSave decide_profile_save(const ProfileSaveInput& input,
                                const std::function<bool(const std::string&)>& is_current_password);

}  // namespace forms
