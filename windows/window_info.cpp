// The program's information text beside the maker's logo; also the only road into administration, through
// the End key pressed three times and the admin password.
#include <string>

#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

const char* const go_back_key = "-BUTTON_GO_BACK-";
const char* const donate_key = "-BUTTON_DONATE-";
const char* const access_key = "-ACCESS_KEY-";
const char* const info_text_key = "-TEXT_INFO-";

}  // namespace

std::string window_info() {
    ui::Window window(
        ui::main_title("Info"), ui::Size{1655, 957},
        {
            ui::vertical_gap(20),
            ui::centred({ui::heading("INFO")}),
            ui::centred({ui::subheading("View patch notes and credits.")}),
            ui::vertical_gap(28),
            {ui::gap(9), ui::image({.picture = ui::picture_data("logo_wrenfold")}), ui::gap(19),
             ui::multiline(
                 {.key = info_text_key, .text = get_info(), .width_characters = 68, .height_lines = 15})},
            ui::vertical_gap(18),
            ui::centred({ui::button({.label = "Go Back [ESC]", .key = go_back_key}),
                         ui::button({.label = "Donate [ENTER]", .key = donate_key})}),
        });
    // Counts the presses of the hidden access key; nothing but the third press resets it.
    int access_key_count = 0;

    for (;;) {
        const ui::Event event = window.read();
        if (event == go_back_key || event == ui::close_attempted) {
            play_sound("tick");
            window.close();
            return "welcome";
        }
        if (event == donate_key) {
            play_sound("tick");
            window_donate();
        }
        if (event == access_key) {
            ++access_key_count;
            play_sound("harp_" + std::to_string(access_key_count));
            if (access_key_count > 2) {
                // Reset before asking, so a refused password needs three fresh presses.
                access_key_count = 0;
                if (window_popup_admin_password()) {
                    window.close();
                    return "admin";
                }
            }
        }
        if (window.first_pass()) {
            window.bind(Qt::Key_Escape, go_back_key);
            window.bind(Qt::Key_Return, donate_key);
            window.bind(Qt::Key_End, access_key);
            finish_first_pass(window);
        }
    }
}
