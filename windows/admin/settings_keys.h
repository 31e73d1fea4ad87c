// The Settings window's own event keys, named once for the window and its tests.
#pragma once

namespace keys::settings {

inline constexpr const char* new_password = "-INPUT_NEW_ADMIN_PASSWORD-";
inline constexpr const char* confirm_password = "-INPUT_CONFIRM_NEW_ADMIN_PASSWORD-";
inline constexpr const char* max_user_debt = "-INPUT_MAX_USER_DEBT-";
inline constexpr const char* guest_mode = "-COMBO_GUEST_MODE_ENABLED-";
inline constexpr const char* launch_configuration = "-COMBO_LAUNCH_CONFIGURATION-";
inline constexpr const char* save = "-BUTTON_SAVE-";

}  // namespace keys::settings
