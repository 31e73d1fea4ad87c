// The Profile window's event keys, shared by the window and its tests.
#pragma once

#include "ui/key.h"

namespace keys::profile {

inline constexpr ui::Key new_password{"-INPUT_NEW_PASSWORD-"};
inline constexpr ui::Key confirm_password{"-INPUT_CONFIRM_NEW_PASSWORD-"};
inline constexpr ui::Key ask_log_out{"-COMBO_ASK_LOG_OUT-"};
inline constexpr ui::Key save{"-BUTTON_SAVE-"};
inline constexpr ui::Key my_purchases{"-BUTTON_MY_PURCHASES-"};
inline constexpr ui::Key purchases{"-TABLE_MY_PURCHASES-"};  // in the My Purchases window

}  // namespace keys::profile
