// The event keys of the Info window and of the Donate window it opens, shared with their tests.
#pragma once

#include "ui/key.h"

namespace keys::info {

inline constexpr ui::Key donate{"-BUTTON_DONATE-"};
inline constexpr ui::Key access{"-ACCESS_KEY-"};  // the hidden road to the admin password
inline constexpr ui::Key info_text{"-TEXT_INFO-"};

}  // namespace keys::info

namespace keys::donate {

inline constexpr ui::Key close{"-BUTTON_CLOSE-"};
inline constexpr ui::Key qr_code{"-IMAGE_QR_DONATE-"};

}  // namespace keys::donate
