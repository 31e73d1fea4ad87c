// The Welcome window's event keys, shared by the window and its tests.
#pragma once

namespace keys::welcome {

inline constexpr const char* username = "-INPUT_USERNAME-";
inline constexpr const char* password = "-INPUT_PASSWORD-";
inline constexpr const char* user_log_in = "-BUTTON_USER_LOG_IN-";
inline constexpr const char* guest_log_in = "-BUTTON_GUEST_LOG_IN-";
inline constexpr const char* register_user = "-BUTTON_REGISTER-";
inline constexpr const char* info = "-BUTTON_INFO-";

}  // namespace keys::welcome
