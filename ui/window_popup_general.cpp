// The one popup through which windows report outcomes and ask questions.
#include <array>
#include <stdexcept>
#include <string>

#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"

namespace {

constexpr std::array icon_names{"warning", "success", "choice", "exit"};

const char* const button_false_key = "-BUTTON_FALSE-";
const char* const button_none_key = "-BUTTON_NONE-";
const char* const button_true_key = "-BUTTON_TRUE-";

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
        buttons.push_back(ui::button({.label = *popup.button_false + " [ESC]", .key = button_false_key}));
    }
    if (popup.button_none) {
        buttons.push_back(ui::button({.label = *popup.button_none + " [DEL]", .key = button_none_key}));
    }
    if (popup.button_true) {
        buttons.push_back(ui::button({.label = *popup.button_true + " [ENTER]", .key = button_true_key}));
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

    for (;;) {
        const ui::Event event = window.read();
        if (event == button_false_key || event == ui::close_attempted) {
            play_sound("tick");
            window.close();
            return false;
        }
        if (event == button_none_key) {
            play_sound("tick");
            window.close();
            return std::nullopt;
        }
        if (event == button_true_key) {
            play_sound("tick");
            window.close();
            return true;
        }
        if (window.first_pass()) {
            // Escape answers false even when no false button is shown, so every popup can be dismissed.
            window.bind(Qt::Key_Escape, button_false_key);
            if (popup.button_none) {
                window.bind(Qt::Key_Delete, button_none_key);
            }
            if (popup.button_true) {
                window.bind(Qt::Key_Return, button_true_key);
            }
            move_window_center(window);
            window.wait_from_now_on();
            play_sound("pop");
            if (popup.sound) {
                play_sound(*popup.sound);
            }
        }
    }
}
