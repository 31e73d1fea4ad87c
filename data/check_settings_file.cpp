#include <cmath>
#include <set>
#include <string>
#include <variant>

#include "data/books_server.h"
#include "data/settings_file.h"

namespace {

enum class Expected { text, boolean, debt, minutes };

struct KnownSetting {
    std::string_view key;
    Expected expected;
    bool optional;
};

// Every key the program reads; the idle minutes are optional and never written by the program. Each value is
// held to what the program can work with, so that no log-in or window ends the program over it later.
constexpr KnownSetting known_settings[] = {
    {"Admin Password", Expected::text, false},
    {"Guest Mode Enabled", Expected::boolean, false},
    {"Launch Program Setup Wizard", Expected::boolean, false},
    {"Max User Debt", Expected::debt, false},
    {"Idle Log Out Minutes", Expected::minutes, true},
    {"Idle Admin Minutes", Expected::minutes, true},
    {"Counter Name", Expected::text, true},
};

// What is wrong with the value, or nothing when it has the type the key needs.
const char* type_fault(const SettingValue& value, Expected expected) {
    switch (expected) {
        case Expected::text:
            return std::holds_alternative<std::string>(value) ? nullptr : "is not a text";
        case Expected::boolean:
            return std::holds_alternative<bool>(value) ? nullptr : "is not true or false";
        case Expected::debt: {
            // The rule of the Settings window, which could neither show nor keep another value.
            const auto* debt = std::get_if<double>(&value);
            if (debt == nullptr) {
                return "is not a number";
            }
            return is_allowed_max_user_debt(*debt) ? nullptr : "is not a dollar amount above zero";
        }
        case Expected::minutes: {
            const auto* minutes = std::get_if<double>(&value);
            return minutes != nullptr && std::isfinite(*minutes) && *minutes >= 0
                       ? nullptr
                       : "is not a number of minutes of at least 0";
        }
    }
    return "is of an unknown kind";
}

const KnownSetting* find_known(std::string_view setting) {
    for (const KnownSetting& known : known_settings) {
        if (known.key == setting) {
            return &known;
        }
    }
    return nullptr;
}

}  // namespace

const char* setting_type_fault(std::string_view setting, const SettingValue& value) {
    const KnownSetting* known = find_known(setting);
    return known != nullptr ? type_fault(value, known->expected) : nullptr;
}

bool is_optional_setting(std::string_view setting) {
    const KnownSetting* known = find_known(setting);
    return known == nullptr || known->optional;
}

void check_settings_file() {
    const YAML::Node settings = read_settings_file();
    // Reads see only the first of a repeated key and the next write drops the others, so a second value
    // would be lost without a word; a key that is no text stops every write.
    std::set<std::string, std::less<>> keys;
    for (const auto& entry : settings) {
        if (!entry.first.IsScalar()) {
            throw SettingsError(settings_path() + " has a key that is not text");
        }
        if (!keys.insert(entry.first.Scalar()).second) {
            throw SettingsError("The setting \"" + entry.first.Scalar() + "\" in " + settings_path() +
                                " is given more than once");
        }
    }
    const bool server = books_form() == BooksForm::server;
    for (const KnownSetting& known : known_settings) {
        // On a server the shared keys are the server's, and the setup wizard is never due.
        if (server && is_shared_setting(known.key)) {
            continue;
        }
        const bool optional = known.optional || (server && known.key == "Launch Program Setup Wizard");
        const std::optional<YAML::Node> node = find_setting_node(settings, known.key);
        if (!node) {
            if (optional) {
                continue;
            }
            throw SettingsError(settings_path() + " has no setting \"" + std::string(known.key) + "\"");
        }
        if (const char* fault = type_fault(read_setting_value(*node, known.key), known.expected)) {
            throw SettingsError("The setting \"" + std::string(known.key) + "\" in " + settings_path() + " " +
                                fault);
        }
    }
    if (server) {
        Connection connection;
        check_shared_settings(connection);
    }
}
