/*
 * Finds the database URL in the settings file and checks it before returning it. No file, no such
 * setting, a null and an empty text all count as no URL, while a value of another kind throws.
 */
#include <filesystem>
#include <string>
#include <variant>

#include "data/books_server.h"

std::optional<std::string> read_database_url() {
    // symlink_status doesn't follow a link, so a link whose target is gone still counts as a
    // settings file and isn't taken for a first start.
    if (!std::filesystem::exists(std::filesystem::symlink_status(settings_path()))) {
        return std::nullopt;  // a first start: the file is made, with the books beside it
    }
    const YAML::Node settings = read_settings_file();
    const std::optional<YAML::Node> node = find_setting_node(settings, database_url_setting);
    if (!node) {
        return std::nullopt;
    }
    const std::string source =
        "The setting \"" + std::string(database_url_setting) + "\" in " + settings_path();
    const SettingScalar scalar = read_setting_scalar(*node, database_url_setting);
    if (scalar.kind == SettingScalar::Kind::null) {
        return std::nullopt;
    }
    if (scalar.kind != SettingScalar::Kind::text) {
        throw DatabaseUrlError(source + " is not a text");
    }
    if (scalar.text.empty()) {
        return std::nullopt;
    }
    check_database_url(scalar.text, source);
    return scalar.text;
}
