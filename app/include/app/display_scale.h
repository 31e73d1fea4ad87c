// How large the program draws: the windows are laid out for a 1920 x 1080 display; the toolkit's own
// high-DPI scaling makes them fill a larger one the same way, and the framework's frames a smaller one.
#pragma once

#include <map>
#include <optional>
#include <string>

// A part of the display in real pixels.
struct DisplayArea {
    int width = 0;
    int height = 0;
};

// The largest factor at which the 1920 x 1080 design fits `available`, the area that windows may use on the
// primary display (its size less the panels). The design leaves 40 pixels of its height to a panel, as the
// windows' centring does, so a 1920 x 1080 display with or without one keeps the factor 1. The factor is
// rounded down to a thousandth; an empty area gives 1.
double design_scale_factor(DisplayArea available);

// The X server's primary display less its panels (the window manager's work area), read without the
// toolkit; none when there is no X display to ask.
std::optional<DisplayArea> read_available_display_area();

// The variables of the environment that decide the toolkit's scaling, and what is to be set.
using Environment = std::map<std::string, std::string>;

// Which scaling variables to set, given those already set and the display's available area:
// - a person's own QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS is the factor: nothing more is set but the
//   platform's own ratio is switched off (unless set by hand), so that theirs is the only one;
// - a person's own QT_ENABLE_HIGHDPI_SCALING other than "0" leaves the ratio the platform reports alone;
// - otherwise the platform's ratio is switched off and the design's factor, when it is above 1, is set as
//   QT_SCALE_FACTOR; below 1 it is set as TUCKBOOK_WINDOW_SCALE, which the window framework reads to show
//   each window scaled down through a frame (the toolkit's painter cannot scale below 1); without display
//   information the factor is 1.
Environment choose_scaling_variables(const Environment& set, std::optional<DisplayArea> available);

// Sets the scaling variables before the application object exists; reads the X display only when no
// setting of a person's decides the factor and the program will draw on X.
void choose_display_scale();
