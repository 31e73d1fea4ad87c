#include <QGuiApplication>
#include <QScreen>

#include "ui/window.h"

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
    const QRect geometry = screen->geometry();
    return {geometry.width(), geometry.height()};
}
