// A table window (store, items, users or history, the first argument) opened on the Data folder in the
// working directory as the program opens it, up to its first wait; then the process's peak resident memory
// is printed, followed by the shape of the window's table, which its floor copies.
#include "ui/window.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "admin/items.h"
#include "admin/users.h"
#include "app/program.h"
#include "bench_floors.h"
#include "books/history.h"
#include "capture_table_shape.h"
#include "store/store.h"
#include "windows/windows.h"

namespace {

ui::Key table_key = keys::store::table;

void print_and_end(ui::Window& window) {
    // The shape is measured after the peak is read, so that it counts nothing of its own.
    std::ifstream status("/proc/self/status");
    std::string line;
    std::string peak;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            peak = std::to_string(std::stol(line.substr(6)));
        }
    }
    const bench::TableShape shape = bench::capture_table_shape(window, table_key);
    std::printf("%s\n%s", peak.c_str(), shape.to_text().c_str());
    std::fflush(stdout);
    _exit(peak.empty() ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    load_font(assets::roboto_regular);
    load_font(assets::roboto_bold);
    load_font(assets::roboto_mono_regular);
    ui::set_display_dimensions_override(ui::DisplayDimensions{1920, 1080});
    ui::set_wait_hook(print_and_end);
    const std::string kind = argc > 1 ? argv[1] : "";
    if (kind == "store") {
        table_key = keys::store::table;
        window_store("ann", Mode::user);
    } else if (kind == "items") {
        table_key = keys::items::table;
        window_items();
    } else if (kind == "users") {
        table_key = keys::users::table;
        window_users();
    } else if (kind == "history") {
        table_key = keys::history::table;
        window_history();
    }
    return 1;  // no such window, or it never waited
}
