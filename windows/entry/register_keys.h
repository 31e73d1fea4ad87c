// The Register window's event keys, shared by the window and its tests.
#pragma once

#include "ui/key.h"

namespace keys::register_user {

inline constexpr ui::Key first_name{"-INPUT_FIRST_NAME-"};
inline constexpr ui::Key last_name{"-INPUT_LAST_NAME-"};
inline constexpr ui::Key username{"-INPUT_USERNAME-"};
inline constexpr ui::Key password{"-INPUT_PASSWORD-"};
inline constexpr ui::Key confirm_password{"-INPUT_CONFIRM_PASSWORD-"};
inline constexpr ui::Key submit{"-BUTTON_SUBMIT-"};

}  // namespace keys::register_user
