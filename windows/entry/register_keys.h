// The Register window's event keys, shared by the window and its tests.
#pragma once

namespace keys::register_user {

inline constexpr const char* first_name = "-INPUT_FIRST_NAME-";
inline constexpr const char* last_name = "-INPUT_LAST_NAME-";
inline constexpr const char* username = "-INPUT_USERNAME-";
inline constexpr const char* password = "-INPUT_PASSWORD-";
inline constexpr const char* confirm_password = "-INPUT_CONFIRM_PASSWORD-";
inline constexpr const char* submit = "-BUTTON_SUBMIT-";

}  // namespace keys::register_user
