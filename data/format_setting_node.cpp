/*
 * Writes a setting's YAML node as text. Maps and sequences recurse in flow style, and scalars are
 * written by the kind read_setting_scalar finds. A lone text may stay plain, while texts inside
 * brackets, keys included, are double-quoted: a map from a to the list of 1 and x becomes {"a":
 * [1, "x"]}.
 */
#include "data/settings_file.h"

namespace {

// Inside brackets plain text has more enders than in a block, so nested text is always double-quoted.
std::string flow_text(std::string_view text) {
    std::string quoted = format_setting_text(text);
    // front() needs a non-empty string, which format_setting_text gives even for an empty text, as
    // that comes back quoted.
    if (quoted.front() == '"') {
        return quoted;
    }
    // The text came back plain or single-quoted, so it holds no control characters, and only
    // quotes and backslashes need an escape.
    std::string escaped = "\"";
    for (const char character : text) {
        if (character == '"' || character == '\\') {
            escaped += '\\';
        }
        escaped += character;
    }
    return escaped + "\"";
}

std::string format_scalar(const YAML::Node& node, std::string_view setting, bool nested) {
    const SettingScalar scalar = read_setting_scalar(node, setting);
    switch (scalar.kind) {
        case SettingScalar::Kind::null:
            return "null";
        case SettingScalar::Kind::boolean:
            return scalar.boolean ? "true" : "false";
        case SettingScalar::Kind::integer:
            return scalar.text;  // kept as written, so that it stays a whole number
        case SettingScalar::Kind::floating:
            return format_setting_number(scalar.number);
        case SettingScalar::Kind::text:
            break;
    }
    return nested ? flow_text(scalar.text) : format_setting_text(scalar.text);
}

std::string format_any(const YAML::Node& node, std::string_view setting, bool nested) {
    if (node.IsMap()) {
        std::string text = "{";
        for (const auto& entry : node) {
            // A lone opening bracket means this is the first entry, so no comma goes before it; an
            // empty map gives {}.
            if (text.size() > 1) {
                text += ", ";
            }
            text += format_any(entry.first, setting, true) + ": " + format_any(entry.second, setting, true);
        }
        return text + "}";
    }
    if (node.IsSequence()) {
        std::string text = "[";
        for (const auto& item : node) {
            if (text.size() > 1) {
                text += ", ";
            }
            text += format_any(item, setting, true);
        }
        return text + "]";
    }
    return format_scalar(node, setting, nested);
}

}  // namespace

std::string format_setting_node(const YAML::Node& node, std::string_view setting) {
    return format_any(node, setting, false);
}
