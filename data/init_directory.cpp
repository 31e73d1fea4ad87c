#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "data/data.h"
#include "data/data_root.h"

void init_directory() {
    // Only its owner may look inside: the folder holds the admin password's hash and every balance. An
    // existing folder keeps its permissions; a plain file of that name must not pass for it.
    const std::filesystem::path& folder = data_root();
    if (::mkdir(folder.c_str(), 0700) != 0) {
        const int error = errno;
        if (error != EEXIST) {
            throw std::filesystem::filesystem_error(folder.string() + " could not be created", folder,
                                                    std::error_code(error, std::generic_category()));
        }
        if (!std::filesystem::is_directory(folder)) {
            throw std::filesystem::filesystem_error(folder.string() + " is not a folder", folder,
                                                    std::make_error_code(std::errc::not_a_directory));
        }
    }
}
