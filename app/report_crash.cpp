/*
 * Puts a crash report into a log file, trying a second folder when the first fails, then repeats
 * it on standard error with the log's path or both failed folders.
 */
#include <cstdio>
#include <string>
#include <system_error>

#include "app/crash_log.h"
#include "data/data_root.h"

std::filesystem::path get_crash_log_fallback_folder() {
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    // An absolute data root replaces the working directory in this join, so only a relative one is
    // anchored to it.
    return error ? data_root() : working / data_root();
}

std::optional<std::filesystem::path> report_crash(std::string_view report,
                                                  const std::filesystem::path& folder,
                                                  const std::filesystem::path& fallback) {
    std::optional<std::filesystem::path> written = write_crash_log(report, folder);
    if (!written && fallback != folder) {
        written = write_crash_log(report, fallback);
    }
    // Building the text allocates and may throw; the bare report, needing no new memory, is then
    // printed instead.
    try {
        std::string text(report);
        if (!text.ends_with('\n')) {
            text += '\n';
        }
        text += written ? "The crash log is " + written->string() + "\n"
                        : "The crash log could not be written to " + folder.string() + " nor to " +
                              fallback.string() + "\n";
        std::fwrite(text.data(), 1, text.size(), stderr);
    } catch (...) {
        std::fwrite(report.data(), 1, report.size(), stderr);
    }
    std::fflush(stderr);
    return written;
}
