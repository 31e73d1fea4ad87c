// The prompt that stands between the customer side and the administrator's functions.
#include <QWidget>
#include <stdexcept>
#include <string>
#include <variant>

#include "data/data.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"

namespace {

const char* const password_key = "-INPUT_ADMIN_PASSWORD-";
const char* const cancel_key = "-BUTTON_CANCEL-";
const char* const confirm_key = "-BUTTON_CONFIRM-";
constexpr ui::Size password_box{398, 65};

// Read at every Confirm, so a password changed in the Settings window counts at the next prompt.
std::string stored_admin_password() {
    const SettingValue value = get_value_setting("Admin Password");
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    throw std::runtime_error("The setting \"Admin Password\" in Data/Settings.yaml is not a text.");
}

}  // namespace

bool window_popup_admin_password() {
    ui::Window window(
        "Enter Admin Password", ui::Size{880, 425},
        {
            ui::vertical_gap(19),
            ui::centred({ui::image({.picture = ui::picture_data("icon_input")})}),
            ui::vertical_gap(24),
            {ui::gap(12), ui::text("Admin Password:"), ui::gap(42),
             ui::box(
                 {.size = password_box,
                  .children = {{ui::input({.key = password_key, .width_characters = 14, .masked = true})}}})},
            ui::vertical_gap(21),
            ui::centred({ui::button({.label = "Cancel [ESC]", .key = cancel_key}),
                         ui::button({.label = "Confirm [ENTER]", .key = confirm_key})}),
        });

    for (;;) {
        const ui::Event event = window.read();
        if (event == cancel_key || event == ui::close_attempted) {
            play_sound("tick");
            window.close();
            return false;
        }
        if (event == confirm_key) {
            play_sound("tick");
            // Exactly as typed: leading and trailing spaces are part of the password.
            const std::string typed = window.text_of(password_key);
            if (verify_password(typed, stored_admin_password())) {
                window.close();
                return true;
            }
            // The prompt goes first, so the message never sits over a prompt that still takes input.
            window.close();
            if (typed.empty()) {
                window_popup_general({.title = "Incomplete Form",
                                      .text = "The password must not be left blank.",
                                      .button_true = "Okay"});
            } else {
                window_popup_general({.title = "Invalid Input",
                                      .text = "The password entered is invalid.",
                                      .button_true = "Okay"});
            }
            return false;
        }
        if (window.first_pass()) {
            window.bind(Qt::Key_Escape, cancel_key);
            window.bind(Qt::Key_Return, confirm_key);
            window.focus(password_key);
            move_window_center(window);
            window.wait_from_now_on();
            play_sound("pop");
        }
    }
}
