// The Items window opened on the Data folder in the working directory, as the administrator opens it, up
// to its first wait; then the process's peak resident memory is printed.
#include <QApplication>
#include <cstdlib>

#include "app/program.h"
#include "peak_rss.h"
#include "ui/window.h"
#include "windows/windows.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    load_font(assets::roboto_regular);
    load_font(assets::roboto_bold);
    load_font(assets::roboto_mono_regular);
    ui::set_display_dimensions_override(ui::DisplayDimensions{1920, 1080});
    ui::set_wait_hook([](ui::Window&) { print_peak_rss_and_end(); });
    window_items();
    return 1;  // the window never waited
}
