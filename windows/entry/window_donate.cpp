// The QR code that leads to the maker's donation page, shown over the Info window.
#include "entry/info_keys.h"
#include "ui/event_loop.h"
#include "ui/window.h"
#include "windows/windows.h"

void window_donate() {
    ui::Window window(ui::main_title("Donate"), ui::Size{1095, 721},
                      {
                          ui::vertical_gap(20),
                          ui::centred({ui::heading("DONATE")}),
                          ui::centred({ui::subheading("Scan the QR code below to support the project!")}),
                          ui::vertical_gap(31),
                          ui::centred({ui::image(
                              {.key = keys::donate::qr_code, .picture = ui::picture_data("qr_donate")})}),
                          ui::vertical_gap(21),
                          ui::centred({ui::button({.label = "Close [ENTER]", .key = keys::donate::close})}),
                      });
    // Only Return closes it from the keyboard; Escape is left unbound on purpose. The window gives nothing
    // back, so its loop's result is a mere flag.
    ui::EventLoop<bool>(window).back_to(keys::donate::close, Qt::Key_Return, true).run();
}
