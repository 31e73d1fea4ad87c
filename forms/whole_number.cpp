#include "forms/whole_number.h"

#include <charconv>
#include <system_error>

namespace forms {

namespace {

bool is_blank_character(char character) {
    return character == ' ' || character == '\t';
}

}  // namespace

std::optional<std::int64_t> parse_whole_number(std::string_view text) {
    while (!text.empty() && is_blank_character(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank_character(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars takes a "-" but no "+", and nothing else may stand before the digits.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty() || (text.front() == '-' && text.size() == 1)) {
        return std::nullopt;
    }
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;  // not digits, or past the 64-bit range
    }
    return number;
}

}  // namespace forms
