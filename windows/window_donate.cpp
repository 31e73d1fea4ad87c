// The QR code that leads to the maker's donation page, shown over the Info window.
#include "ui/play_sound.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

const char* const close_key = "-BUTTON_CLOSE-";

}  // namespace

void window_donate() {
    ui::Window window(
        ui::main_title("Donate"), ui::Size{1095, 721},
        {
            ui::vertical_gap(20),
            ui::centred({ui::heading("DONATE")}),
            ui::centred({ui::subheading("Scan the QR code below to support the project!")}),
            ui::vertical_gap(31),
            ui::centred({ui::image({.key = "-IMAGE_QR_DONATE-", .picture = ui::picture_data("qr_donate")})}),
            ui::vertical_gap(21),
            ui::centred({ui::button({.label = "Close [ENTER]", .key = close_key})}),
        });
    for (;;) {
        const ui::Event event = window.read();
        if (event == close_key || event == ui::close_attempted) {
            play_sound("tick");
            window.close();
            return;
        }
        if (window.first_pass()) {
            // Only Return closes it from the keyboard; Escape is left unbound on purpose.
            window.bind(Qt::Key_Return, close_key);
            finish_first_pass(window);
        }
    }
}
