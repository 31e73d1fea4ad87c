// A whole number as a form reads it from typed text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace forms {

// Decimal digits with an optional sign, blanks around, within the signed 64-bit range.
std::optional<std::int64_t> parse_whole_number(std::string_view text);

}  // namespace forms
