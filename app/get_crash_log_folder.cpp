#include "app/crash_log.h"

std::filesystem::path get_crash_log_folder() {
    // The executable's own folder, whatever the working directory is; the data files live under the latter.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Data";
}
