#include <cmath>
#include <string>
#include <variant>

#include "data/settings_file.h"

namespace {

enum class Expected { text, boolean, number, minutes };

struct KnownSetting {
    std::string_view key;
    Expected expected;
    bool optional;
};

// Every key the program reads; the idle minutes are optional and never written by the program.
constexpr KnownSetting known_settings[] = {
    {"Admin Password", Expected::text, false},
    {"Guest Mode Enabled", Expected::boolean, false},
    {"Launch Program Setup Wizard", Expected::boolean, false},
    {"Max User Debt", Expected::number, false},
    {"Idle Log Out Minutes", Expected::minutes, true},
    {"Idle Admin Minutes", Expected::minutes, true},
};

// What is wrong with the value, or nothing when it has the type the key needs.
const char* type_fault(const SettingValue& value, Expected expected) {
    switch (expected) {
        case Expected::text:
            return std::holds_alternative<std::string>(value) ? nullptr : "is not a text";
        case Expected::boolean:
            return std::holds_alternative<bool>(value) ? nullptr : "is not true or false";
        case Expected::number:
            return std::holds_alternative<double>(value) ? nullptr : "is not a number";
        case Expected::minutes: {
            const auto* minutes = std::get_if<double>(&value);
            return minutes != nullptr && std::isfinite(*minutes) && *minutes >= 0
                       ? nullptr
                       : "is not a number of minutes of at least 0";
        }
    }
    return "is of an unknown kind";
}

}  // namespace

void check_settings_file() {
    const YAML::Node settings = read_settings_file();
    for (const KnownSetting& known : known_settings) {
        const std::optional<YAML::Node> node = find_setting_node(settings, known.key);
        if (!node) {
            if (known.optional) {
                continue;
            }
            throw SettingsError(settings_path() + " has no setting \"" + std::string(known.key) + "\"");
        }
        if (const char* fault = type_fault(read_setting_value(*node, known.key), known.expected)) {
            throw SettingsError("The setting \"" + std::string(known.key) + "\" in " + settings_path() + " " +
                                fault);
        }
    }
}
