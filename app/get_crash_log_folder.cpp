#include <cstdlib>
#include <string_view>
#include <system_error>

#include "app/crash_log.h"
#include "data/data_root.h"

std::filesystem::path get_crash_log_folder() {
    std::error_code error;
    // The installed launcher keeps the crash logs with the data, where the user looks for them, rather than
    // beside an executable in a folder that belongs to the system or to the package manager.
    const char* in_data = std::getenv(crash_logs_in_data_variable);
    if (in_data != nullptr && std::string_view(in_data) == "1") {
        return std::filesystem::absolute(data_folder_name, error);
    }
    // The executable's own folder, whatever the working directory is; the data files live under the latter.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        // No /proc: the working directory's Data folder is the best left.
        return std::filesystem::absolute(data_folder_name, error);
    }
    return executable.parent_path() / data_folder_name;
}
