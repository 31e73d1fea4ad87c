// Money text both ways. std::to_chars and std::from_chars are correctly rounded from the exact binary
// value, which is exactly the rounding the money text needs (2.675 is just below, so it gives 2.67).
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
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

// Digits with a comma before every group of three from the right: 1234567 -> 1,234,567.
void append_grouped(std::string& text, std::string_view whole) {
    for (std::size_t index = 0; index < whole.size(); ++index) {
        if (index > 0 && (whole.size() - index) % 3 == 0) {
            text.push_back(',');
        }
        text.push_back(whole[index]);
    }
}

// Every list shows thousands of amounts, and to_chars with two decimals is a large part of the time a
// table takes to fill. Below this bound an amount is turned into whole cents exactly instead: the 64-bit
// mantissa of long double holds a double's 53 bits times 100 (5 significant bits) without rounding.
static_assert(std::numeric_limits<long double>::digits >= 64, "long double must hold a double times 100");
constexpr double largest_exact_amount = 1e15;

// The amount (not negative, below largest_exact_amount) in cents, rounded from its exact binary value, an
// exact half to even: the same digits as to_chars gives with two decimals.
std::uint64_t whole_cents(double magnitude) {
    const long double cents = static_cast<long double>(magnitude) * 100.0L;  // exact
    auto whole = static_cast<std::uint64_t>(cents);
    const long double fraction = cents - static_cast<long double>(whole);  // exact
    if (fraction > 0.5L || (fraction == 0.5L && whole % 2 == 1)) {
        ++whole;
    }
    return whole;
}

// Made in place and copied once: a table or an export makes an amount's text for every row.
std::string money_text(bool negative, std::uint64_t cents) {
    std::array<char, 24> digits;
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), cents / 100);
    const auto count = static_cast<std::size_t>(written.ptr - digits.data());
    std::array<char, 40> text;  // a sign, "$", up to 20 digits and 6 commas, the point, two decimals
    char* end = text.data();
    if (negative) {
        *end++ = '-';
    }
    *end++ = '$';
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0 && (count - index) % 3 == 0) {
            *end++ = ',';
        }
        *end++ = digits[index];
    }
    const auto fraction = static_cast<char>(cents % 100);
    *end++ = '.';
    *end++ = static_cast<char>('0' + fraction / 10);
    *end++ = static_cast<char>('0' + fraction % 10);
    return {text.data(), static_cast<std::size_t>(end - text.data())};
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
    const double magnitude = std::fabs(value);
    if (magnitude < largest_exact_amount) {
        return money_text(negative, whole_cents(magnitude));
    }
    NumberBuffer buffer;
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, 2);
    const std::string_view digits(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);

    std::string text = negative ? "-$" : "$";
    text.reserve(text.size() + digits.size() + whole.size() / 3);
    append_grouped(text, whole);
    text.append(digits.substr(point));
    return text;
}
