/*
 * Collects the starting values of the shared settings from the settings file, or from built-in
 * values where the file lacks them. The result keeps the order of shared_settings, and one value
 * of the wrong type stops the whole collection with SettingsError.
 */
#include <filesystem>
#include <string>

#include "data/books_server.h"

std::vector<std::pair<std::string, SettingValue>> seeded_shared_settings() {
    YAML::Node file;
    // symlink_status does not follow a link, so a link to a missing target still counts as a file
    // to read, not as absent settings.
    if (std::filesystem::exists(std::filesystem::symlink_status(settings_path()))) {
        file = read_settings_file();
    }
    std::vector<std::pair<std::string, SettingValue>> seeded;
    for (const std::string_view setting : shared_settings) {
        const std::optional<YAML::Node> node = find_setting_node(file, setting);
        if (!node) {
            // The factory's values, as a new settings file has them; the idle limits keep their defaults.
            if (setting == "Admin Password") {
                seeded.emplace_back(setting, hash_password(get_default_admin_password()));
            } else if (setting == "Guest Mode Enabled") {
                seeded.emplace_back(setting, false);
            } else if (setting == "Max User Debt") {
                seeded.emplace_back(setting, 30.0);
            }
            // A missing setting without a value above is left out of the result.
            continue;
        }
        const SettingValue value = read_setting_value(*node, setting);
        if (const char* fault = setting_type_fault(setting, value)) {
            throw SettingsError("The setting \"" + std::string(setting) + "\" in " + settings_path() + " " +
                                fault);
        }
        seeded.emplace_back(setting, value);
    }
    return seeded;
}
