#include <string>

#include "data/books_server.h"

namespace {

// The server keeps each value as the settings file writes it, so that it reads back with the same type:
// a password that looks like a number stays a text, 30.0 stays an amount.
SettingValue parse_stored(std::string_view setting, const std::string& stored) {
    const std::string where =
        "The setting \"" + std::string(setting) + "\" in the books' server's table \"Settings\"";
    try {
        const YAML::Node node = parse_settings_text("Value: " + stored + "\n");
        const std::optional<YAML::Node> value = find_setting_node(node, "Value");
        if (node.size() != 1 || !value) {
            throw SettingsError("holds more than one value");
        }
        return read_setting_value(*value, setting);
    } catch (const SettingsError&) {
        throw SharedSettingError(where + " is not a value the program reads");
    } catch (const YAML::Exception&) {
        throw SharedSettingError(where + " is not a value the program reads");
    }
}

}  // namespace

std::optional<SettingValue> read_shared_setting(Connection& connection, std::string_view setting) {
    Statement read = connection.prepare(R"sql(SELECT "Value" FROM "Settings" WHERE "Key" = ?1)sql");
    read.bind(1, std::string(setting));
    if (!read.step()) {
        return std::nullopt;
    }
    const std::string stored = value_text(read.column(0));
    read.reset();
    return parse_stored(setting, stored);
}
