// A window that holds nothing but a message, behind the panel's hidden test key.
#include "ui/window.h"

#include <string>

#include "data/data.h"
#include "ui/event_keys.h"
#include "ui/event_loop.h"
#include "windows/windows.h"

// The window keeps no state and registers no handlers of its own. Its loop is given two results:
// admin for the button or Escape, and welcome once the admin side's idle time runs out, so a
// forgotten test window leaves the admin side like the others.
WindowState window_test() {
    ui::Window window(ui::main_title("Test"), ui::Size{863, 359},
                      {
                          ui::vertical_gap(20),
                          ui::centred({ui::heading("TEST")}),
                          ui::centred({ui::subheading("Hey! You're not supposed to be here!")}),
                          ui::vertical_gap(28),
                          ui::centred({ui::button({.label = "Go Back [ESC]", .key = keys::go_back})}),
                      });
    return ui::EventLoop<WindowState>(window)
        .back_to(keys::go_back, Qt::Key_Escape, WindowState::admin)
        .leaves_when_idle(get_idle_time(IdleSide::admin), WindowState::welcome)
        .run();
}
