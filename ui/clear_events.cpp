#include "ui/window.h"

void clear_events(ui::Window& window) {
    while (window.read_without_waiting() != ui::no_event) {
    }
}
