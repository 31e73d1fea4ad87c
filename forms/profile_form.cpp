/*
 * Turns a submitted profile form into the values to store and the triggers to raise. The password
 * and the log-out choice are judged separately, so a refused password does not hold back the other
 * change.
 */
#include "forms/profile_form.h"

#include <string>

#include "forms/text_rules.h"

namespace forms {

ProfileSave decide_profile_save(const ProfileSaveInput& input,
                                const std::function<bool(const std::string&)>& is_current_password) {
    ProfileSave save;
    const std::string& typed = input.new_password;
    const std::string& confirm = input.confirm_password;
    // True when exactly one field is empty; two empty fields raise nothing and leave the password
    // alone.
    if (typed.empty() != confirm.empty()) {
        save.triggers.emplace_back(profile_trigger::new_password_blank);
    }
    if (contains_space(typed) || contains_space(confirm)) {
        save.triggers.emplace_back(profile_trigger::new_password_space);
    }
    if (!typed.empty() && !confirm.empty() && typed != confirm) {
        save.triggers.emplace_back(profile_trigger::new_password_mismatch);
    }
    // The fields are equal here, so testing one for spaces covers both. The current password is
    // consulted only for an otherwise acceptable entry.
    if (!typed.empty() && typed == confirm && !contains_space(typed)) {
        if (is_current_password(typed)) {
            save.triggers.emplace_back(profile_trigger::new_password_same);
        } else {
            save.new_password = typed;
            save.triggers.emplace_back(profile_trigger::new_password_changed);
        }
    }
    if (input.ask_log_out != input.stored_ask_log_out) {
        save.ask_log_out = input.ask_log_out;
        save.triggers.emplace_back(profile_trigger::ask_log_out_changed);
    }
    return save;
}

}  // namespace forms
