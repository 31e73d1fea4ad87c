// The one popup through which windows report outcomes and ask questions.
#include <array>
#include <stdexcept>
#include <string>

#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"

namespace {

namespace key = keys::popup_general;

constexpr std::array icon_names{"warning", "success", "choice", "exit"};

std::string icon_picture(const std::string& icon) {
    for (const char* name : icon_names) {
        if (icon == name) {
            return "icon_" + icon;
        }
    }
    throw std::invalid_argument("window_popup_general: no popup icon is named \"" + icon + "\"");
}

}  // namespace

std::optional<bool> window_popup_general(const PopupGeneral& popup) {
    // Every caller passes a text; an empty one still gets the plain gaps rather than reading past it.
    const char first = popup.text.empty() ? ' ' : popup.text.front();
    const char last = popup.text.empty() ? ' ' : popup.text.back();

    ui::ElementRow buttons{ui::gap(5)};
    if (popup.button_false) {
        buttons.push_back(ui::button({.label = *popup.button_false + " [ESC]", .key = key::button_false}));
    }
    if (popup.button_none) {
        buttons.push_back(ui::button({.label = *popup.button_none + " [DEL]", .key = key::button_none}));
    }
    if (popup.button_true) {
        buttons.push_back(ui::button({.label = *popup.button_true + " [ENTER]", .key = key::button_true}));
    }
    buttons.push_back(ui::gap(5));

    ui::Window window(popup.title, std::nullopt,
                      {
                          ui::vertical_gap(19),
                          ui::centred({ui::image({.picture = ui::picture_data(icon_picture(popup.icon))})}),
                          ui::vertical_gap(22),
                          ui::centred({ui::gap(get_padding_text(first, "left")), ui::text(popup.text),
                                       ui::gap(get_padding_text(last, "right"))}),
                          ui::vertical_gap(28),
                          ui::centred(buttons),
                          ui::vertical_gap(16),
                      });

    // Escape answers false even when no false button is shown, so every popup can be dismissed; so does
    // the idle log-out, quietly, since the window beneath leaves with its own "tick".
    ui::EventLoop<std::optional<bool>> loop(window);
    loop.back_to(key::button_false, Qt::Key_Escape, false)
        .on_idle([&] {
            window.close();
            return std::optional<std::optional<bool>>(std::in_place, false);
        })
        .ends_on(key::button_none, [&] { return ui::leave(window, std::optional<bool>{}); })
        .ends_on(key::button_true, [&] { return ui::leave(window, std::optional<bool>{true}); })
        .after_shown([&popup] {
            if (popup.sound) {
                play_sound(*popup.sound);
            }
        });
    if (popup.button_none) {
        loop.bind(Qt::Key_Delete, key::button_none);
    }
    if (popup.button_true) {
        loop.bind(Qt::Key_Return, key::button_true);
    }
    return loop.run();
}
