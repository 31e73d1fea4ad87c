#include <cmath>

#include "ui/window.h"

void move_window_center(ui::Window& window) {
    const ui::DisplayDimensions display = get_display_dimensions();
    const ui::Size size = window.size();
    // The frame a little left of and above the middle, where the title bar makes the window look centred;
    // std::nearbyint rounds an exact half to the even neighbour. move_to keeps the whole frame on the
    // display, and a frame larger than the display on it from the top-left corner, so that its title bar
    // and first fields can be reached.
    const double x = std::nearbyint(display.width / 2.0 - size.width / 2.0 - 8);
    const double y = std::nearbyint(display.height / 2.0 - size.height / 2.0 - 40);
    window.move_to(static_cast<int>(x), static_cast<int>(y));
}
