// The display is read straight from the X server, because the toolkit's scale factor must be chosen before
// its application object exists and asks the server itself. The toolkit's X platform talks to the server
// through the same library, so this adds one short connection at start-up and nothing to install.
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/display_scale.h"

namespace {

struct Rectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPointer<Reply> owned(Reply* reply) {
    return ReplyPointer<Reply>(reply, &std::free);
}

Rectangle intersection(const Rectangle& a, const Rectangle& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The primary monitor, else the first one; the whole screen when the server keeps no list of monitors.
Rectangle primary_monitor(xcb_connection_t* connection, const xcb_screen_t& screen) {
    const Rectangle whole{0, 0, screen.width_in_pixels, screen.height_in_pixels};
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (randr == nullptr || randr->present == 0) {
        return whole;
    }
    const auto version =
        owned(xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 5), nullptr));
    if (!version || version->major_version < 1 ||
        (version->major_version == 1 && version->minor_version < 5)) {
        return whole;
    }
    const auto monitors = owned(xcb_randr_get_monitors_reply(
        connection, xcb_randr_get_monitors(connection, screen.root, 1), nullptr));
    if (!monitors) {
        return whole;
    }
    std::optional<Rectangle> first;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem > 0;
         xcb_randr_monitor_info_next(&it)) {
        const Rectangle monitor{it.data->x, it.data->y, it.data->width, it.data->height};
        if (it.data->primary != 0) {
            return monitor;
        }
        if (!first) {
            first = monitor;
        }
    }
    return first.value_or(whole);
}

// The window manager's work area of the current desktop (the screen less its panels), if it keeps one.
std::optional<Rectangle> work_area(xcb_connection_t* connection, const xcb_screen_t& screen) {
    const char name[] = "_NET_WORKAREA";
    const auto atom = owned(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const auto property = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, screen.root, atom->atom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 16) {
        return std::nullopt;
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    return Rectangle{static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                     static_cast<int>(values[3])};
}

}  // namespace

std::optional<DisplayArea> read_available_display_area() {
    // Opened once and kept open until the program ends: a bare X server (Xvfb, a kiosk's) resets itself
    // when its last client leaves, and the toolkit, connecting next, would wait for the reset or be refused.
    static int screen_number = 0;
    static xcb_connection_t* const connection = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(connection) != 0) {
        return std::nullopt;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skipped = 0; skipped < screen_number && screens.rem > 0; ++skipped) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return std::nullopt;
    }
    const xcb_screen_t& screen = *screens.data;
    Rectangle available = primary_monitor(connection, screen);
    if (const std::optional<Rectangle> panels_left = work_area(connection, screen)) {
        const Rectangle within = intersection(available, *panels_left);
        if (within.width > 0 && within.height > 0) {
            available = within;
        }
    }
    return DisplayArea{available.width, available.height};
}
