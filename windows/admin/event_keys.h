// The Event window's own event keys, named once for the window and its tests. The keys that several
// windows raise are in ui/event_keys.h.
#pragma once

#include "ui/key.h"

namespace keys::event {

inline constexpr ui::Key title{"-INPUT_TITLE-"};
inline constexpr ui::Key amount{"-INPUT_AMOUNT-"};
inline constexpr ui::Key submit{"-BUTTON_SUBMIT-"};

}  // namespace keys::event
