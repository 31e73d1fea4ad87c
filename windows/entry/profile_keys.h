// The Profile window's event keys, shared by the window and its tests.
#pragma once

namespace keys::profile {

inline constexpr const char* new_password = "-INPUT_NEW_PASSWORD-";
inline constexpr const char* confirm_password = "-INPUT_CONFIRM_NEW_PASSWORD-";
inline constexpr const char* ask_log_out = "-COMBO_ASK_LOG_OUT-";
inline constexpr const char* save = "-BUTTON_SAVE-";

}  // namespace keys::profile
