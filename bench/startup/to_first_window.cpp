// The program's own start, the same steps as app/main.cpp, up to the first window waiting for the user; the
// process then ends at once.
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <iostream>

#include "app/command_line.h"
#include "app/program.h"
#include "ui/window.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = handle_command_line(argc, argv, std::cout, std::cerr)) {
        return *status;
    }
    install_crash_handlers();
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    QApplication application(argc, argv);
    ui::set_wait_hook([](ui::Window&) { _exit(0); });
    program();
    return 1;  // no window ever waited
}
