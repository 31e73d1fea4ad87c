/*
 * Writes a setting's value as YAML text by its type: strings quoted where needed, flags as true or
 * false, doubles as floats.
 */
#include "data/settings_file.h"

std::string format_setting_value(const SettingValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return format_setting_text(*text);
    }
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag ? "true" : "false";
    }
    return format_setting_number(std::get<double>(value));
}
