#include "data/settings_file.h"

std::string setting_line(std::string_view key, std::string_view value) {
    // YAML takes a key of up to 1,024 characters before its colon; a longer one is marked as a key.
    constexpr std::size_t longest_implicit_key = 1024;
    if (key.size() > longest_implicit_key) {
        return "? " + std::string(key) + "\n: " + std::string(value) + "\n";
    }
    return std::string(key) + ": " + std::string(value) + "\n";
}
