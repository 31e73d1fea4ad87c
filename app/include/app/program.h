// The program's spine: start-up, the setup wizard gate and the window state loop.
#pragma once

#include "app/crash_log.h"
#include "assets/assets.h"

// Prepares the process and storage, runs the setup wizard when the settings ask for it, then runs one window
// after another until the state becomes "exit". Every failure leaves it as an exception.
void program();

// Registers one embedded TrueType font for this process only; throws std::runtime_error when it is refused.
void load_font(const assets::EmbeddedAsset& font);

// The toolkit's global options: tooltips appear at once.
void set_gui_options();
