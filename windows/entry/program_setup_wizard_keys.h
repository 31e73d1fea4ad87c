// The setup wizard's event keys, shared by the wizard and its tests.
#pragma once

namespace keys::program_setup_wizard {

inline constexpr const char* text = "-TEXT_PROGRAM_SETUP_WIZARD-";
inline constexpr const char* exit = "-BUTTON_EXIT-";  // the left button: Exit on page 1, Go Back after
inline constexpr const char* next = "-BUTTON_NEXT-";  // the right button: Next, Agree, Complete Setup

}  // namespace keys::program_setup_wizard
