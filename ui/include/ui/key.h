// Element keys and the events a window reads. Every element that code refers to has a key, and an event is
// a key: the one of the element that raised it, or one of the window's own below. A key is made only in the
// constant that names it (keys::go_back), so a misspelt key fails to compile.
#pragma once

#include "names/name.h"

namespace ui {

using Key = names::Key;
using Event = Key;

inline constexpr Event no_event{};                                   // an immediate read found nothing
inline constexpr Event close_attempted{"-WINDOW_CLOSE_ATTEMPTED-"};  // the title bar's close button
inline constexpr Event idle_timeout{"-IDLE_TIMEOUT-"};  // no input for the idle limit in force (ui/idle.h)

}  // namespace ui
