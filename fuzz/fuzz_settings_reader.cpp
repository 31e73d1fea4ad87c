// Any file either is refused as settings (SettingsError) or reads as settings whose every entry can be
// written back and reads again as the same key. Either way in bounded time and memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    YAML::Node settings;
    try {
        settings = parse_settings_text(content);
    } catch (const SettingsError&) {
        return 0;
    }
    for (const auto& entry : settings) {
        if (!entry.first.IsScalar()) {
            continue;
        }
        const std::string& key = entry.first.Scalar();
        std::string value;
        try {
            value = format_setting_node(entry.second, key);
        } catch (const SettingsError&) {
            continue;  // a value that contradicts its tag, or a number too large to read
        }
        const YAML::Node back = parse_settings_text(setting_line(format_setting_text(key), value));
        if (back.size() != 1 || back.begin()->first.Scalar() != key) {
            __builtin_trap();
        }
    }
    return 0;
}
