#include "ui/play_sound.h"
#include "ui/window.h"

void finish_first_pass(ui::Window& window) {
    move_window_center(window);
    window.wait_from_now_on();
    play_sound("pop");
}
