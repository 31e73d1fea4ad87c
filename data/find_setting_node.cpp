/*
 * Scans the settings map in order and gives the value of the first scalar key equal to the name.
 */
#include "data/settings_file.h"

std::optional<YAML::Node> find_setting_node(const YAML::Node& settings, std::string_view setting) {
    for (const auto& entry : settings) {
        if (entry.first.IsScalar() && entry.first.Scalar() == setting) {
            return entry.second;
        }
    }
    return std::nullopt;
}
