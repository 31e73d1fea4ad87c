// The event keys of the admin password prompt, shared by the prompt and the tests that type into it.
#pragma once

namespace keys::admin_password {

inline constexpr const char* password = "-INPUT_ADMIN_PASSWORD-";
inline constexpr const char* cancel = "-BUTTON_CANCEL-";
inline constexpr const char* confirm = "-BUTTON_CONFIRM-";

}  // namespace keys::admin_password
