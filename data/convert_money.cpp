// Money text both ways. std::to_chars and std::from_chars are correctly rounded from the exact binary
// value, which is exactly the rounding the money text needs (2.675 is just below, so it gives 2.67).
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>

#include "data/data.h"

namespace {

// Room for the 309 integer digits of the largest double, its sign, the point and two decimals.
using NumberBuffer = std::array<char, 400>;

bool is_digit(char character) {
    return character >= '0' && character <= '9';
}

bool is_space(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' ||
           character == '\v' || character == '\f';
}

[[noreturn]] void refuse_amount() {
    throw std::invalid_argument("The text is not a dollar amount");
}

// Whether a number that from_chars found out of range is tiny (it then rounds to zero) rather than huge.
// The number has already been checked to be: sign? digits [. digits] [e sign? digits].
bool is_underflow(std::string_view number) {
    std::size_t position = 0;
    if (number[position] == '+' || number[position] == '-') {
        ++position;
    }
    long long integer_digits = 0;
    long long digits_seen = 0;
    long long first_significant = -1;  // index among all mantissa digits
    bool after_point = false;
    for (; position < number.size() && (is_digit(number[position]) || number[position] == '.'); ++position) {
        if (number[position] == '.') {
            after_point = true;
            continue;
        }
        if (first_significant < 0 && number[position] != '0') {
            first_significant = digits_seen;
        }
        ++digits_seen;
        if (!after_point) {
            ++integer_digits;
        }
    }
    long long exponent = 0;
    bool exponent_negative = false;
    if (position < number.size()) {  // 'e' or 'E'
        ++position;
        if (number[position] == '+' || number[position] == '-') {
            exponent_negative = number[position] == '-';
            ++position;
        }
        for (; position < number.size(); ++position) {
            exponent = std::min<long long>(exponent * 10 + (number[position] - '0'), 1'000'000'000);
        }
    }
    // Decimal exponent of the first significant digit: 123 gives 2, 0.004 gives -3.
    const long long magnitude =
        integer_digits - 1 - first_significant + (exponent_negative ? -exponent : exponent);
    return magnitude < 0;
}

}  // namespace

double convert_money(std::string_view text) {
    std::string number;
    number.reserve(text.size());
    for (const char character : text) {
        if (character != '$' && character != ',') {
            number.push_back(character);
        }
    }
    std::size_t begin = 0;
    std::size_t end = number.size();
    while (begin < end && is_space(number[begin])) {
        ++begin;
    }
    while (end > begin && is_space(number[end - 1])) {
        --end;
    }
    number = number.substr(begin, end - begin);

    // The whole remainder must be: sign? digits [. digits] with at least one digit, then [e sign? digits].
    std::size_t position = 0;
    if (position < number.size() && (number[position] == '+' || number[position] == '-')) {
        ++position;
    }
    std::size_t digits = 0;
    for (; position < number.size() && is_digit(number[position]); ++position) {
        ++digits;
    }
    if (position < number.size() && number[position] == '.') {
        ++position;
        for (; position < number.size() && is_digit(number[position]); ++position) {
            ++digits;
        }
    }
    if (digits == 0) {
        refuse_amount();
    }
    if (position < number.size() && (number[position] == 'e' || number[position] == 'E')) {
        ++position;
        if (position < number.size() && (number[position] == '+' || number[position] == '-')) {
            ++position;
        }
        std::size_t exponent_digits = 0;
        for (; position < number.size() && is_digit(number[position]); ++position) {
            ++exponent_digits;
        }
        if (exponent_digits == 0) {
            refuse_amount();
        }
    }
    if (position != number.size()) {
        refuse_amount();
    }

    // from_chars takes no leading '+'.
    const std::string_view unsigned_start =
        number.front() == '+' ? std::string_view(number).substr(1) : number;
    double value = 0.0;
    const auto [end_of_number, error] =
        std::from_chars(unsigned_start.data(), unsigned_start.data() + unsigned_start.size(), value);
    if (error == std::errc::result_out_of_range && is_underflow(number)) {
        value = number.front() == '-' ? -0.0 : 0.0;
    } else if (error != std::errc{} || end_of_number != unsigned_start.data() + unsigned_start.size() ||
               !std::isfinite(value)) {
        refuse_amount();
    }

    const double rounded = round_to_cents(value);
    if (!std::isfinite(rounded)) {
        refuse_amount();
    }
    return rounded;
}

std::string convert_money(double value) {
    if (!std::isfinite(value)) {
        throw std::invalid_argument("A money value must be a finite number");
    }
    // The sign is decided before rounding, so -0.001 shows as -$0.00 while negative zero shows as $0.00.
    const bool negative = value < 0.0;
    NumberBuffer buffer;
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                       std::chars_format::fixed, 2);
    const std::string_view digits(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);

    std::string text = negative ? "-$" : "$";
    text.reserve(text.size() + digits.size() + whole.size() / 3);
    for (std::size_t index = 0; index < whole.size(); ++index) {
        if (index > 0 && (whole.size() - index) % 3 == 0) {
            text.push_back(',');
        }
        text.push_back(whole[index]);
    }
    text.append(digits.substr(point));
    return text;
}
