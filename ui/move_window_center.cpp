#include <algorithm>
#include <cmath>

#include "ui/window.h"

void move_window_center(ui::Window& window) {
    const ui::DisplayDimensions display = get_display_dimensions();
    const ui::Size size = window.size();
    // A window a little left of and above the middle, where the title bar and frame make it look centred;
    // std::nearbyint rounds an exact half to the even neighbour. On a display smaller than the window, the
    // window stays on it from the top-left corner, so its title bar and first fields can be reached.
    const double x = std::nearbyint(display.width / 2.0 - size.width / 2.0 - 8);
    const double y = std::nearbyint(display.height / 2.0 - size.height / 2.0 - 40);
    window.move_to(std::max(0, static_cast<int>(x)), std::max(0, static_cast<int>(y)));
}
