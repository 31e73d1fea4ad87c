#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "ui/window_internal.h"

namespace {
std::optional<ui::DisplayDimensions> display_override;
}

void ui::set_display_dimensions_override(std::optional<DisplayDimensions> dimensions) {
    display_override = dimensions;
}

ui::DisplayDimensions get_display_dimensions() {
    if (display_override) {
        return *display_override;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {0, 0};
    }
    // On a display smaller than the design the windows are laid out and centred in the design's pixels,
    // which the frames then scale down: the display is as large in those pixels as the factor makes it.
    const QRect geometry = screen->geometry();
    const double factor = ui::window_shrink_factor();
    return {static_cast<int>(std::floor(geometry.width() / factor)),
            static_cast<int>(std::floor(geometry.height() / factor))};
}
