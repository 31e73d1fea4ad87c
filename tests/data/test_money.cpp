/*
 * Checks convert_money in both directions: text to an amount rounded to cents, and an amount to
 * text with a dollar sign and grouped thousands. A table of examples runs through one
 * parameterised test, where each row says which directions apply. The other tests cover refused
 * input, round trips over many cent amounts, and the digits of random doubles compared with those
 * of printf. Amounts are doubles, so rounding goes by the exact binary value, and doubles are
 * compared with no tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "data/data.h"

namespace {

// A row works in both directions only when its text is exactly what formatting gives and its value
// is already rounded to cents. " 12 " can only be parsed, and 1234567.891 can only be formatted,
// because its text gives back 1234567.89.
enum class Direction { both, parse_only, format_only };

struct MoneyCase {
    const char* text;
    double value;
    Direction direction;
};

// GoogleTest prints the parameter with this when a row fails. The stream's default precision shows
// six significant digits, so a large value appears shortened, such as 1.23457e+06.
std::ostream& operator<<(std::ostream& stream, const MoneyCase& test) {
    return stream << '"' << test.text << "\" ~ " << test.value;
}

class Money : public testing::TestWithParam<MoneyCase> {};

}  // namespace

// Both directions in one table: the text parses to the value, and the value formats to the text.
TEST_P(Money, ConvertsCorrectlyRounded) {
    const MoneyCase& test = GetParam();
    // Each condition excludes the opposite single direction, so a row marked both passes through
    // the two checks.
    if (test.direction != Direction::format_only) {
        EXPECT_EQ(convert_money(std::string_view(test.text)), test.value);
    }
    if (test.direction != Direction::parse_only) {
        EXPECT_EQ(convert_money(test.value), test.text);
    }
}

// A decimal that looks like a tie seldom is one in binary: 2.675 is stored slightly below and
// gives 2.67, 0.135 slightly above and gives 0.14. 0.125 is an exact tie and goes to the even
// cent, 0.12, as 0.375 goes to 0.38. A negative amount that rounds to zero keeps its minus, but
// negative zero has none. Text too small for a double, such as 1e-400, parses as zero.
INSTANTIATE_TEST_SUITE_P(
    Examples, Money,
    testing::Values(
        MoneyCase{.text = "$1,234.567", .value = 1234.57, .direction = Direction::parse_only},
        MoneyCase{.text = "-$5", .value = -5.0, .direction = Direction::parse_only},
        MoneyCase{.text = " 12 ", .value = 12.0, .direction = Direction::parse_only},
        MoneyCase{.text = "\t12\n", .value = 12.0, .direction = Direction::parse_only},
        MoneyCase{.text = "1e3", .value = 1000.0, .direction = Direction::parse_only},
        MoneyCase{.text = "5$", .value = 5.0, .direction = Direction::parse_only},
        MoneyCase{.text = "1,2,3", .value = 123.0, .direction = Direction::parse_only},
        MoneyCase{.text = "2.675", .value = 2.67, .direction = Direction::parse_only},
        MoneyCase{.text = "1.005", .value = 1.0, .direction = Direction::parse_only},
        MoneyCase{.text = "0.125", .value = 0.12, .direction = Direction::parse_only},
        MoneyCase{.text = "0.135", .value = 0.14, .direction = Direction::parse_only},
        MoneyCase{.text = "+$7.5", .value = 7.5, .direction = Direction::parse_only},
        MoneyCase{.text = "$-7.5", .value = -7.5, .direction = Direction::parse_only},
        MoneyCase{.text = ".5", .value = 0.5, .direction = Direction::parse_only},
        MoneyCase{.text = "5.", .value = 5.0, .direction = Direction::parse_only},
        MoneyCase{.text = "2.5E-1", .value = 0.25, .direction = Direction::parse_only},
        MoneyCase{.text = "1e-400", .value = 0.0, .direction = Direction::parse_only},
        MoneyCase{.text = "$1,000", .value = 1000.0, .direction = Direction::parse_only},
        MoneyCase{.text = "$1,000.00", .value = 1000.0, .direction = Direction::both},
        MoneyCase{.text = "-$5.00", .value = -5.0, .direction = Direction::both},
        MoneyCase{.text = "$0.00", .value = 0.0, .direction = Direction::both},
        MoneyCase{.text = "$1,234.50", .value = 1234.5, .direction = Direction::both},
        MoneyCase{.text = "$999.00", .value = 999.0, .direction = Direction::both},
        MoneyCase{.text = "$1,234,567.89", .value = 1234567.891, .direction = Direction::format_only},
        MoneyCase{.text = "$100,000.00", .value = 100000.0, .direction = Direction::both},
        MoneyCase{.text = "-$0.00", .value = -0.001, .direction = Direction::format_only},
        MoneyCase{.text = "-$0.00", .value = -0.004, .direction = Direction::format_only},
        MoneyCase{.text = "$0.00", .value = 0.004, .direction = Direction::format_only},
        MoneyCase{.text = "$0.00", .value = -0.0, .direction = Direction::format_only},
        MoneyCase{.text = "$2.67", .value = 2.675, .direction = Direction::format_only},
        MoneyCase{.text = "$0.12", .value = 0.125, .direction = Direction::format_only},
        MoneyCase{.text = "$1,000.00", .value = 999.995, .direction = Direction::format_only},
        MoneyCase{
            .text = "$100,000,000,000,000,000,000.00", .value = 1e20, .direction = Direction::format_only},
        // An exact half goes to the even cent; the largest amounts and both sides of 1e15.
        MoneyCase{.text = "$0.38", .value = 0.375, .direction = Direction::format_only},
        MoneyCase{.text = "$0.62", .value = 0.625, .direction = Direction::format_only},
        MoneyCase{.text = "-$0.12", .value = -0.125, .direction = Direction::format_only},
        MoneyCase{.text = "-$1,234,567.50", .value = -1234567.5, .direction = Direction::format_only},
        MoneyCase{.text = "-$1,000.00", .value = -999.999, .direction = Direction::format_only},
        MoneyCase{.text = "$999,999,999,999,999.88",
                  .value = 999999999999999.875,
                  .direction = Direction::format_only},
        MoneyCase{.text = "$1,000,000,000,000,000.00", .value = 1e15, .direction = Direction::format_only},
        MoneyCase{.text = "-$1,000,000,000,000,000.12",
                  .value = -1000000000000000.125,
                  .direction = Direction::format_only},
        MoneyCase{.text = "$0.00", .value = 5e-324, .direction = Direction::format_only}));

TEST(MoneyText, AnythingButAnAmountIsRefused) {
    // Several of these are close to accepted text: blanks are allowed around a number but not
    // inside it, a dollar sign may follow the digits but a minus may not, and an exponent needs
    // digits on both sides. Overflow such as 1e400 is refused, unlike underflow.
    for (const char* text : {"abc",      "",
                             "$",        " ",
                             "$,",       "inf",
                             "-inf",     "nan",
                             "infinity", "1 0",
                             "- 5",      "-",
                             "+",        ".",
                             "1e",       "e5",
                             "1e+",      "--5",
                             "+-5",      "5-",
                             "1.2.3",    "0x10",
                             "1e400",    "-1e400",
                             "12abc",    "$1.00 and change",
                             "1_000"}) {
        EXPECT_THROW(convert_money(std::string_view(text)), std::invalid_argument) << '"' << text << '"';
    }
    // Formatting refuses what has no amount to show, with the same exception as parsing.
    EXPECT_THROW(convert_money(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(convert_money(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
}

TEST(MoneyText, FormattingThenParsingGivesTheValueRoundedToCents) {
    // Every cent amount over a wide range, both signs: grouping and sign must survive the round trip.
    for (std::int64_t cents = -2'000'000; cents <= 2'000'000; cents += 997) {
        // The larger scale carries the amounts to about 20 billion dollars, so texts with up to
        // three commas are covered too.
        for (const std::int64_t scale : {std::int64_t{1}, std::int64_t{1'000'003}}) {
            // The product is a whole number small enough for a double to hold exactly, so the
            // division gives the double nearest to that cent amount, which is the one parsing must
            // return.
            const double value = static_cast<double>(cents * scale) / 100.0;
            ASSERT_EQ(convert_money(convert_money(value)), value) << convert_money(value);
        }
    }
    // An amount that is not whole cents comes back rounded, not as it was.
    EXPECT_EQ(convert_money(convert_money(0.125)), 0.12);
}

// The money text must show the amount's exact binary value rounded to cents, an exact half to even, for
// every amount: compared digit for digit with printf, near every cent boundary and over all magnitudes.
TEST(MoneyText, DigitsAreTheExactValueRoundedToCents) {
    // The sign is added by hand because printf would write a minus for negative zero, while
    // convert_money does not. Any value below zero gets one, even if its digits round to 0.00.
    const auto expected = [](double value) {
        // The largest double has 309 digits before the point, so 400 characters also hold the
        // point, two decimals and the terminator.
        std::array<char, 400> digits{};
        std::snprintf(digits.data(), digits.size(), "%.2f", std::fabs(value));
        std::string text = value < 0.0 ? "-" : "";
        return text + digits.data();
    };
    // Removes the dollar sign and the commas, which printf does not write, so "-$1,234.50" becomes
    // "-1234.50". The grouping itself is checked by the examples.
    const auto shown = [](double value) {
        std::string text = convert_money(value);
        std::erase_if(text, [](char character) { return character == '$' || character == ','; });
        return text;
    };
    // A fixed seed makes a failing draw come up again on the next run.
    std::mt19937_64 random(20260101);
    std::uniform_int_distribution<std::int64_t> half_cents(-400'000'000'000'000'000, 400'000'000'000'000'000);
    // The shift by 0 to 59 bits spreads the draws from about 2e15 dollars down to a single half
    // cent; without it nearly all would be huge. An odd count of half cents lies midway between
    // two cents: 25 of them are 0.125.
    for (int draw = 0; draw < 200'000; ++draw) {
        // Half cents and their neighbours: the amounts whose rounding is closest to a tie.
        const double half = static_cast<double>(half_cents(random) >> (draw % 60)) / 200.0;
        // Around 0.125 the three values must give 0.12, 0.12 and 0.13, so an error in the last bit
        // shows.
        for (const double value : {half, std::nextafter(half, 0.0), std::nextafter(half, 2e18)}) {
            ASSERT_EQ(shown(value), expected(value)) << std::hexfloat << value;
        }
        // Any finite double at all.
        const std::uint64_t bits = random();
        // Random bits read as a double reach the very large and very small magnitudes that the
        // half cents miss. Infinities and NaN are passed over, since convert_money throws for
        // them.
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) {
            ASSERT_EQ(shown(value), expected(value)) << std::hexfloat << value;
        }
    }
}

// The marker cannot be taken for an amount, as a lone dash is among the texts that parsing
// refuses.
TEST(MoneyText, TheEmptyMarkerIsADash) {
    EXPECT_EQ(get_marker_empty(), "-");
}
