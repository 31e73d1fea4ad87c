// Sizing of the read-only multi-line texts of the Info window and the setup wizard.
#pragma once

#include <string>

#include "ui/window.h"

// Makes the multi-line text `key` exactly large enough for `lines` lines of `characters` characters of its
// monospaced font beside its vertical scroll bar. Measured at the font's fractional advance and line height,
// so that a full line is never cut and the last visible line is whole.
void fit_text_box(ui::Window& window, const std::string& key, int characters, int lines);
