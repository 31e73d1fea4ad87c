#include <functional>
#include <set>

#include "data/books_server.h"
#include "data/data.h"
#include "data/settings_file.h"

std::map<std::string, std::string> settings_lines(
    const YAML::Node& file, const std::vector<std::pair<std::string, SettingValue>>& settings) {
    std::set<std::string, std::less<>> replaced;
    for (const auto& setting : settings) {
        replaced.insert(setting.first);
    }
    std::map<std::string, std::string> lines;
    for (const auto& entry : file) {
        if (!entry.first.IsScalar()) {
            throw SettingsError(settings_path() + " has a key that is not text");
        }
        const std::string& key = entry.first.Scalar();
        // The values being replaced are not looked at; of a repeated key the first is the one reads see.
        if (replaced.contains(key) || lines.contains(key)) {
            continue;
        }
        if (key == "Admin Password" && entry.second.IsScalar() && entry.second.Tag() == "?") {
            // Kept as the text it is read as, even where it looks like a number.
            lines.emplace(key, format_setting_text(entry.second.Scalar()));
        } else {
            lines.emplace(key, format_setting_node(entry.second, key));
        }
    }
    for (const auto& [setting, value] : settings) {
        lines.insert_or_assign(setting, format_setting_value(value));
    }
    return lines;
}

void set_value_settings(const std::vector<std::pair<std::string, SettingValue>>& settings) {
    if (settings.empty()) {
        return;
    }
    if (books_form() == BooksForm::server) {
        // The shared ones in one transaction on the server, then the counter's own in one replacement.
        std::vector<std::pair<std::string, SettingValue>> shared;
        std::vector<std::pair<std::string, SettingValue>> own;
        for (const auto& setting : settings) {
            (is_shared_setting(setting.first) ? shared : own).push_back(setting);
        }
        if (!shared.empty()) {
            in_transaction([&] {
                Connection connection;
                write_shared_settings(connection, shared);
            });
        }
        if (!own.empty()) {
            write_settings_file(settings_lines(read_settings_file(), own));
        }
        return;
    }
    write_settings_file(settings_lines(read_settings_file(), settings));
}
