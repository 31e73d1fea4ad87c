/*
 * Deletes the temporary files that settings writes left in the data root, picking them by the
 * exact shape of their names, and returns how many it found.
 */
#include <filesystem>
#include <string_view>
#include <vector>

#include "data/data_root.h"
#include "data/settings_file.h"

namespace {

bool is_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// ".Settings.yaml.<process>.<count>.tmp", the name write_settings_file gives its temporary file.
bool is_settings_temporary(std::string_view name) {
    constexpr std::string_view prefix = ".Settings.yaml.";
    constexpr std::string_view suffix = ".tmp";
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) {
        return false;
    }
    name.remove_prefix(prefix.size());
    name.remove_suffix(suffix.size());
    // Split at the first dot: "12.3" gives "12" and "3" and passes, while "12.3.4" leaves "3.4",
    // which is not all digits.
    const std::size_t dot = name.find('.');
    return dot != std::string_view::npos && is_digits(name.substr(0, dot)) && is_digits(name.substr(dot + 1));
}

}  // namespace

int remove_settings_temporaries() {
    // Collected first and removed afterwards, because deleting entries during the iteration leaves
    // it unspecified what the iterator still sees.
    std::vector<std::filesystem::path> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(data_root())) {
        if (entry.is_regular_file() && !entry.is_symlink() &&
            is_settings_temporary(entry.path().filename().string())) {
            leftovers.push_back(entry.path());
        }
    }
    for (const std::filesystem::path& leftover : leftovers) {
        std::filesystem::remove(leftover);
    }
    return static_cast<int>(leftovers.size());
}
