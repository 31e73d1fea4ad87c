// Event keys that more than one window raises, named once for the windows and their tests. A window's
// own keys are named in its header beside it.
#pragma once

#include "ui/key.h"

namespace keys {

inline constexpr ui::Key go_back{"-BUTTON_GO_BACK-"};

}  // namespace keys
