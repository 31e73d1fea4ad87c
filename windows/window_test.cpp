// A window that holds nothing but a message, behind the panel's hidden test key.
#include "ui/window.h"

#include <string>

#include "ui/play_sound.h"
#include "windows/windows.h"

// Shows the message and loops on window events until the user leaves by button, Escape or the
// window's close control, then returns "admin" to the caller.
std::string window_test() {
    ui::Window window(ui::main_title("Test"), ui::Size{863, 359},
                      {
                          ui::vertical_gap(20),
                          ui::centred({ui::heading("TEST")}),
                          ui::centred({ui::subheading("Hey! You're not supposed to be here!")}),
                          ui::vertical_gap(28),
                          ui::centred({ui::button({.label = "Go Back [ESC]", .key = "-BUTTON_GO_BACK-"})}),
                      });
    for (;;) {
        const ui::Event event = window.read();
        // Closing the window counts as going back; it does not end the program.
        if (event == "-BUTTON_GO_BACK-" || event == ui::close_attempted) {
            play_sound("tick");
            window.close();
            return "admin";
        }
        // Reached only after a read that did not leave the loop. Escape is bound to the button's
        // own key, so it needs no branch above.
        if (window.first_pass()) {
            window.bind(Qt::Key_Escape, "-BUTTON_GO_BACK-");
            finish_first_pass(window);
        }
    }
}
