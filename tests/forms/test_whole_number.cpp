/*
 * Checks one parser against a table that pairs each text with the number it must give, or with no
 * number at all.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "forms/whole_number.h"

TEST(WholeNumbers, DigitsWithOptionalSignAndBlanksWithinSixtyFourBits) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> number;
    };
    // Both ends of the signed 64-bit range must parse, and one past the upper end gives no number
    // rather than a wrapped or clamped one. Blanks are accepted around the digits but not between
    // them, as in "1 2". The text in the message shows which row failed.
    for (const Case& c : {
             Case{.text = "0", .number = 0}, Case{.text = " 42 ", .number = 42},
             Case{.text = "\t-7", .number = -7}, Case{.text = "+5", .number = 5},
             Case{.text = "9223372036854775807", .number = INT64_MAX},
             Case{.text = "-9223372036854775808", .number = INT64_MIN},
             Case{.text = "9223372036854775808", .number = std::nullopt},
             Case{.text = "", .number = std::nullopt}, Case{.text = "+", .number = std::nullopt},
             Case{.text = "-", .number = std::nullopt}, Case{.text = "+-1", .number = std::nullopt},
             Case{.text = "1 2", .number = std::nullopt}, Case{.text = "3.0", .number = std::nullopt},
             Case{.text = "0x10", .number = std::nullopt}, Case{.text = "1e3", .number = std::nullopt},
             Case{.text = "\xD9\xA3",
             .number = std::nullopt},  // an Arabic-Indic digit is no decimal digit here
         }) {
        EXPECT_EQ(forms::parse_whole_number(c.text), c.number) << "\"" << c.text << "\"";
    }
}
