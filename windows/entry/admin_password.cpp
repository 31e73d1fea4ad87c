/*
 * Checks a typed admin password against the stored setting, with the attempt count kept under
 * "admin" deciding whether the check runs at all.
 */
#include "entry/admin_password.h"

#include <stdexcept>
#include <string>
#include <variant>

#include "data/data.h"
#include "entry/password_attempts.h"

bool is_admin_password(const std::string& typed) {
    const SettingValue value = get_value_setting("Admin Password");
    const auto* stored = std::get_if<std::string>(&value);
    // A setting that holds another type is an error, not a wrong password.
    if (stored == nullptr) {
        throw std::runtime_error("The setting \"Admin Password\" in Data/Settings.yaml is not a text.");
    }
    return verify_password(typed, *stored);
}

PasswordAnswer check_admin_password(const std::string& typed) {
    return check_password_attempt("admin", typed, is_admin_password);
}
