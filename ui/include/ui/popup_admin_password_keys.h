// The event keys of the admin password prompt, shared by the prompt and the tests that type into it.
#pragma once

#include "ui/key.h"

namespace keys::admin_password {

inline constexpr ui::Key password{"-INPUT_ADMIN_PASSWORD-"};
inline constexpr ui::Key cancel{"-BUTTON_CANCEL-"};
inline constexpr ui::Key confirm{"-BUTTON_CONFIRM-"};

}  // namespace keys::admin_password
