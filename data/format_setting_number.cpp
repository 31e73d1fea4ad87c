#include <array>
#include <charconv>
#include <cmath>

#include "data/settings_file.h"

std::string format_setting_number(double number) {
    if (std::isnan(number)) {
        return ".nan";
    }
    if (std::isinf(number)) {
        return number < 0 ? "-.inf" : ".inf";
    }
    // Shortest text that reads back as the same double; a point keeps it a float for every reader, also
    // in exponent form (1e+20 becomes 1.0e+20, which YAML 1.1 readers need as well).
    std::array<char, 32> buffer;
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    std::string text(buffer.data(), written.ptr);
    const std::size_t exponent = text.find('e');
    const std::string_view mantissa = std::string_view(text).substr(0, exponent);
    if (mantissa.find('.') == std::string_view::npos) {
        text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
    }
    return text;
}
