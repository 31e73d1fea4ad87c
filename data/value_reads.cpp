// Typed reads of stored values: each names what it expected and what it found when the type is wrong, so
// a damaged row or setting is reported instead of read as "" or 0.
#include <cmath>
#include <stdexcept>

#include "data/data.h"

namespace {

// Goes by the position of the held type in the variant, so these cases must stay in step with the
// order in which Value lists its types.
std::string kind_of(const Value& value) {
    switch (value.index()) {
        case 0:
            return "no value";
        case 1:
            return "a whole number";
        case 2:
            return "an amount";
        case 3:
            return "a text";
        default:
            return "a picture";
    }
}

// The positions differ from those of Value: here 0 is a text, there it is no value.
std::string kind_of(const SettingValue& value) {
    switch (value.index()) {
        case 0:
            return "a text";
        case 1:
            return "a boolean";
        default:
            return "a number";
    }
}

// The type of the value picks the kind_of overload. Being noreturn, it lets the readers below end
// with this call instead of a return.
template <typename Stored>
[[noreturn]] void wrong_type(const char* expected, const Stored& value) {
    throw std::runtime_error(std::string("expected ") + expected + ", found " + kind_of(value));
}

}  // namespace

std::string value_text(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    wrong_type("a text", value);
}

double value_amount(const Value& value) {
    if (const auto* amount = std::get_if<double>(&value)) {
        return *amount;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*number);  // a whole amount may come back as an integer
    }
    wrong_type("an amount", value);
}

// A stored 3.0 is refused here, as only the integer type is accepted; the overload for settings
// takes it.
std::int64_t value_whole_number(const Value& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return *number;
    }
    wrong_type("a whole number", value);
}

bool value_boolean(const Value& value) {
    // Any integer but 0 and 1 is refused: a 2 gives "expected a boolean (0 or 1), found a whole
    // number".
    if (const auto* number = std::get_if<std::int64_t>(&value);
        number != nullptr && (*number == 0 || *number == 1)) {
        return *number == 1;
    }
    wrong_type("a boolean (0 or 1)", value);
}

std::string value_text(const SettingValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    wrong_type("a text", value);
}

double value_amount(const SettingValue& value) {
    if (const auto* amount = std::get_if<double>(&value)) {
        return *amount;
    }
    wrong_type("an amount", value);
}

// A setting holds its numbers as doubles, so wholeness is tested by value: 25.0 gives 25, while
// 2.5 fails the trunc comparison. NaN and infinities fail isfinite. The range test must come
// before the cast, which is undefined for a double outside int64; it also refuses -2^63, although
// that would fit.
std::int64_t value_whole_number(const SettingValue& value) {
    const auto* number = std::get_if<double>(&value);
    // 2^63 is the first double past the int64 range.
    if (number != nullptr && std::isfinite(*number) && std::trunc(*number) == *number &&
        std::fabs(*number) < 9223372036854775808.0) {
        return static_cast<std::int64_t>(*number);
    }
    wrong_type("a whole number", value);
}

bool value_boolean(const SettingValue& value) {
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag;
    }
    wrong_type("a boolean", value);
}
