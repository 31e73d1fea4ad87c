#include "data/data.h"
#include "data/settings_file.h"

void set_value_setting(std::string_view setting, const SettingValue& value) {
    const YAML::Node settings = read_settings_file();
    std::map<std::string, std::string> lines;
    for (const auto& entry : settings) {
        if (!entry.first.IsScalar()) {
            throw SettingsError(settings_path() + " has a key that is not text");
        }
        const std::string& key = entry.first.Scalar();
        // The value being replaced is not looked at; of a repeated key the first is the one reads see.
        if (key == setting || lines.contains(key)) {
            continue;
        }
        if (key == "Admin Password" && entry.second.IsScalar() && entry.second.Tag() == "?") {
            // Kept as the text it is read as, even where it looks like a number.
            lines.emplace(key, format_setting_text(entry.second.Scalar()));
        } else {
            lines.emplace(key, format_setting_node(entry.second, key));
        }
    }
    lines.insert_or_assign(std::string(setting), format_setting_value(value));
    write_settings_file(lines);
}
