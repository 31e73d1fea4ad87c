/*
 * Writes a report to a text file named for the local time and returns the file's path, or nullopt
 * on any failure, thrown or returned, so that no exception leaves it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "app/crash_log.h"

std::optional<std::filesystem::path> write_crash_log(std::string_view report,
                                                     const std::filesystem::path& folder) {
    try {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local) == nullptr) {
            return std::nullopt;
        }
        // 09:05 on 3 January 2027 gives "Crash Log 20270103 0905.txt"; a second report within that
        // minute replaces the first.
        char name[64];
        if (std::strftime(name, sizeof name, "Crash Log %Y%m%d %H%M.txt", &local) == 0) {
            return std::nullopt;
        }
        // The Data folder and its files are for their owner only, as the program makes them.
        if (folder.has_parent_path()) {
            std::filesystem::create_directories(folder.parent_path());
        }
        // A folder that already exists is accepted and keeps the permissions it has.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return std::nullopt;
        }
        const std::filesystem::path path = folder / name;
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            return std::nullopt;
        }
        bool complete = true;
        // One write may take only part of the report: if 600 of 1000 bytes go out, the next pass
        // sends the other 400.
        while (!report.empty()) {
            const ssize_t written = ::write(descriptor, report.data(), report.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                complete = false;
                break;
            }
            report.remove_prefix(static_cast<std::size_t>(written));
        }
        // Closing comes first in the test, so the descriptor is released even after a failed
        // write.
        if (::close(descriptor) != 0 || !complete) {
            return std::nullopt;
        }
        return path;
    } catch (...) {
        // Nothing more can be done for a failure that cannot even be logged; the process still exits 1.
        return std::nullopt;
    }
}
