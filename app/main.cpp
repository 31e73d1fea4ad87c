#include <QApplication>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/command_line.h"
#include "app/program.h"
#include "data/data_root.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = handle_command_line(argc, argv, std::cout, std::cerr)) {
        return *status;
    }
    // Every file the program keeps lives in the working directory's Data folder.
    set_data_root(data_folder_name);
    install_crash_handlers();
    // The windows are laid out in real pixels and their texts at 4.2 pixels per point. A desktop scaled
    // to, say, 150 % would stretch every window past a 1920 x 1080 display; a value set by hand still wins.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    try {
        QApplication application(argc, argv);
        program();
    } catch (...) {
        report_crash(get_crash_report(std::current_exception()));
        return 1;
    }
    return 0;
}
