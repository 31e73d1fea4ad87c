#include <filesystem>

#include "data/data.h"

void init_directory() {
    // create_directory is quiet when the folder exists; a plain file of that name must not pass for it.
    const std::filesystem::path folder = "Data";
    if (!std::filesystem::create_directory(folder) && !std::filesystem::is_directory(folder)) {
        throw std::filesystem::filesystem_error("Data is not a folder", folder,
                                                std::make_error_code(std::errc::not_a_directory));
    }
}
