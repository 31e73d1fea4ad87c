#include <QApplication>
#include <exception>

#include "app/program.h"

int main(int argc, char** argv) {
    install_crash_handlers();
    try {
        QApplication application(argc, argv);
        program();
    } catch (...) {
        write_crash_log(get_crash_report(std::current_exception()));
        return 1;
    }
    return 0;
}
