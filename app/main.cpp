#include <QApplication>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/command_line.h"
#include "app/crash_log.h"
#include "app/display_scale.h"
#include "app/program.h"
#include "data/data_root.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = handle_command_line(argc, argv, std::cout, std::cerr)) {
        return *status;
    }
    // Every file the program keeps lives in the working directory's Data folder.
    set_data_root(data_folder_name);
    install_crash_handlers();
    // The windows are laid out for a 1920 x 1080 display; the toolkit scales them to fill this one.
    choose_display_scale();
    // The application outlives a failure of program(), so that the failure can still be shown.
    QApplication application(argc, argv);
    try {
        program();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        const std::optional<std::filesystem::path> crash_log = report_crash(get_crash_report(failure));
        show_failure_message(describe_failure(failure, crash_log));
        return 1;
    }
    return 0;
}
