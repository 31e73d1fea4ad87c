/*
 * Names this counter: the settings file's name comes first if it is a non-empty text, then the
 * host name, and an empty string if that cannot be read.
 */
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "data/journal.h"
#include "data/settings_file.h"

std::string get_counter_name() {
    // symlink_status does not follow a link, so a dangling one still counts as a settings file to
    // read.
    if (std::filesystem::exists(std::filesystem::symlink_status(settings_path()))) {
        const std::optional<YAML::Node> node = find_setting_node(read_settings_file(), counter_name_setting);
        if (node) {
            const SettingValue value = read_setting_value(*node, counter_name_setting);
            if (const auto* name = std::get_if<std::string>(&value); name != nullptr && !name->empty()) {
                return *name;
            }
        }
    }
    // The last byte stays zero, so the name is terminated even if cut short.
    std::array<char, 256> host{};
    if (::gethostname(host.data(), host.size() - 1) != 0) {
        return {};
    }
    return host.data();
}
