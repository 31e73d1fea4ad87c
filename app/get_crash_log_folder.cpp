#include <system_error>

#include "app/crash_log.h"
#include "data/data_root.h"

std::filesystem::path get_crash_log_folder() {
    // The executable's own folder, whatever the working directory is; the data files live under the latter.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        // No /proc: the working directory's Data folder is the best left.
        return std::filesystem::absolute(data_folder_name, error);
    }
    return executable.parent_path() / data_folder_name;
}
