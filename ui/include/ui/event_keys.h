// Event keys that more than one window raises, named once for the windows and their tests. A window's
// own keys are named in its header beside it.
#pragma once

namespace keys {

inline constexpr const char* go_back = "-BUTTON_GO_BACK-";

}  // namespace keys
