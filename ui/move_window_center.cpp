#include <cmath>

#include "ui/window.h"

void move_window_center(ui::Window& window) {
    const ui::DisplayDimensions display = get_display_dimensions();
    const ui::Size size = window.size();
    // std::nearbyint rounds an exact half to the even neighbour, as the placement asks.
    const double x = std::nearbyint(display.width / 2.0 - size.width / 2.0 - 8);
    const double y = std::nearbyint(display.height / 2.0 - size.height / 2.0 - 40);
    window.move_to(static_cast<int>(x), static_cast<int>(y));
}
