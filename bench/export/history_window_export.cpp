// The History window's export alone, as the window runs it on Confirm: every row of History written to the
// target as it is read from Data/Database.db in the working folder, then put in place. For the peak memory
// of the export.
//   history_window_export TARGET
#include <cstdio>
#include <exception>
#include <string_view>

#include "windows/history_csv.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: history_window_export TARGET\n");
        return 2;
    }
    try {
        FileReplacing file(argv[1]);
        write_history_csv([&file](std::string_view piece) { file.write(piece); });
        file.commit();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "history_window_export: %s\n", failure.what());
        return 1;
    }
    return 0;
}
