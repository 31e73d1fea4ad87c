// The setup wizard's event keys, shared by the wizard and its tests.
#pragma once

#include "ui/key.h"

namespace keys::program_setup_wizard {

inline constexpr ui::Key text{"-TEXT_PROGRAM_SETUP_WIZARD-"};
inline constexpr ui::Key exit{"-BUTTON_EXIT-"};  // the left button: Exit on page 1, Go Back after
inline constexpr ui::Key next{"-BUTTON_NEXT-"};  // the right button: Next, Agree, Complete Setup

}  // namespace keys::program_setup_wizard
