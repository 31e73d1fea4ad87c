// The Settings window's own event keys, named once for the window and its tests.
#pragma once

#include "ui/key.h"

namespace keys::settings {

inline constexpr ui::Key new_password{"-INPUT_NEW_ADMIN_PASSWORD-"};
inline constexpr ui::Key confirm_password{"-INPUT_CONFIRM_NEW_ADMIN_PASSWORD-"};
inline constexpr ui::Key max_user_debt{"-INPUT_MAX_USER_DEBT-"};
inline constexpr ui::Key guest_mode{"-COMBO_GUEST_MODE_ENABLED-"};
inline constexpr ui::Key launch_configuration{"-COMBO_LAUNCH_CONFIGURATION-"};
inline constexpr ui::Key save{"-BUTTON_SAVE-"};

}  // namespace keys::settings
