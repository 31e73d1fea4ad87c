#include <utility>

#include "data/books_server.h"
#include "data/data.h"
#include "data/settings_file.h"

SettingValue read_setting_value(const YAML::Node& node, std::string_view setting) {
    // A password written by hand is the text as written: 7061, 007 and true are passwords, not numbers.
    if (setting == "Admin Password" && node.IsScalar() && node.Tag() == "?") {
        return node.Scalar();
    }
    const SettingScalar scalar = read_setting_scalar(node, setting);
    switch (scalar.kind) {
        case SettingScalar::Kind::text:
            return scalar.text;
        case SettingScalar::Kind::boolean:
            return scalar.boolean;
        case SettingScalar::Kind::integer:  // a whole number written by hand, such as 30 for the debt
        case SettingScalar::Kind::floating:
            return scalar.number;
        case SettingScalar::Kind::null:
            break;
    }
    throw SettingsError("The setting \"" + std::string(setting) + "\" in " + settings_path() +
                        " has no value");
}

SettingValue get_value_setting(std::string_view setting) {
    if (is_setting_on_server(setting)) {
        // What the server holds now: a change at another counter counts from its commit on.
        Connection connection;
        std::optional<SettingValue> value = read_shared_setting(connection, setting);
        if (!value) {
            throw SharedSettingError("The books' server's table \"Settings\" has no setting \"" +
                                     std::string(setting) + "\"");
        }
        return std::move(*value);
    }
    const YAML::Node settings = read_settings_file();
    const std::optional<YAML::Node> node = find_setting_node(settings, setting);
    if (!node) {
        if (books_form() == BooksForm::server && setting == "Launch Program Setup Wizard") {
            return false;  // never due on a server, whose counters join books set up already
        }
        throw SettingsError(settings_path() + " has no setting \"" + std::string(setting) + "\"");
    }
    return read_setting_value(*node, setting);
}
