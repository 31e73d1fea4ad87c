// The Welcome window's event keys, shared by the window and its tests.
#pragma once

#include "ui/key.h"

namespace keys::welcome {

inline constexpr ui::Key username{"-INPUT_USERNAME-"};
inline constexpr ui::Key password{"-INPUT_PASSWORD-"};
inline constexpr ui::Key user_log_in{"-BUTTON_USER_LOG_IN-"};
inline constexpr ui::Key guest_log_in{"-BUTTON_GUEST_LOG_IN-"};
inline constexpr ui::Key register_user{"-BUTTON_REGISTER-"};
inline constexpr ui::Key info{"-BUTTON_INFO-"};

}  // namespace keys::welcome
