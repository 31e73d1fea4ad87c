/*
 * Checks the functions that take a text, an amount, a whole number or a boolean out of a table
 * value or a setting, and the lower-casing of lower_text. A read of the wrong type throws, and
 * failure_of turns that into its message, so the tables can compare plain strings. Table values
 * and settings share the reads but not all the rules, since a setting holds a boolean of its own
 * and keeps whole numbers as floating-point ones. The Turkish locale is switched on only after the
 * lower-casing table has run.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "common/turkish_locale.h"
#include "data/data.h"

namespace {

// The message a wrong type throws, or "" when the read succeeded.
template <typename Read>
std::string failure_of(Read read) {
    // A successful read gives "", which matches no expected message, so a read that wrongly
    // succeeds fails its case. An exception of a type not derived from std::runtime_error is not
    // caught here and fails the test.
    try {
        read();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

}  // namespace

TEST(ValueReads, EachReadTakesItsOwnTypeFromATableValue) {
    EXPECT_EQ(value_text(Value{std::string("Chips")}), "Chips");
    EXPECT_EQ(value_amount(Value{1.25}), 1.25);
    EXPECT_EQ(value_amount(Value{std::int64_t{3}}), 3.0);  // a whole amount stored as an integer
    EXPECT_EQ(value_whole_number(Value{std::int64_t{-7}}), -7);
    EXPECT_TRUE(value_boolean(Value{std::int64_t{1}}));
    EXPECT_FALSE(value_boolean(Value{std::int64_t{0}}));
}

TEST(ValueReads, AWrongTableValueFailsNamingWhatWasExpected) {
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    // The stored type counts, not the number: 2.0 is refused as a whole number although it has no
    // fraction. A boolean is also checked for its range, so 2 has the right type and still fails.
    const Case cases[] = {
        {.read = [] { value_text(Value{}); }, .message = "expected a text, found no value"},
        {.read = [] { value_text(Value{std::int64_t{1}}); },
         .message = "expected a text, found a whole number"},
        {.read = [] { value_amount(Value{std::string("1.00")}); },
         .message = "expected an amount, found a text"},
        {.read = [] { value_whole_number(Value{2.0}); },
         .message = "expected a whole number, found an amount"},
        {.read = [] { value_whole_number(Value{Blob{}}); },
         .message = "expected a whole number, found a picture"},
        {.read = [] { value_boolean(Value{std::int64_t{2}}); },
         .message = "expected a boolean (0 or 1), found a whole number"},
        {.read = [] { value_boolean(Value{}); }, .message = "expected a boolean (0 or 1), found no value"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failure_of(c.read), c.message);
    }
}

TEST(ValueReads, SettingsReadTheSameWayAndFailAlike) {
    EXPECT_EQ(value_text(SettingValue{std::string("Name")}), "Name");
    EXPECT_EQ(value_amount(SettingValue{-20.5}), -20.5);
    // Unlike a table value, a setting of 30.0 is taken as the whole number 30.
    EXPECT_EQ(value_whole_number(SettingValue{30.0}), 30);
    EXPECT_TRUE(value_boolean(SettingValue{true}));
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    // Three numbers cannot become a whole one: 2.5 has a fraction, 1e19 lies above the
    // std::int64_t maximum of about 9.22e18, and NaN is no number at all. 1.0 is no boolean here,
    // because settings have a real one.
    const Case cases[] = {
        {.read = [] { value_text(SettingValue{true}); }, .message = "expected a text, found a boolean"},
        {.read = [] { value_amount(SettingValue{std::string("x")}); },
         .message = "expected an amount, found a text"},
        {.read = [] { value_whole_number(SettingValue{2.5}); },
         .message = "expected a whole number, found a number"},
        {.read = [] { value_whole_number(SettingValue{1e19}); },
         .message = "expected a whole number, found a number"},
        {.read = [] { value_whole_number(SettingValue{std::nan("")}); },
         .message = "expected a whole number, found a number"},
        {.read = [] { value_boolean(SettingValue{1.0}); }, .message = "expected a boolean, found a number"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failure_of(c.read), c.message);
    }
}

TEST(LowerText, EveryLetterByOneRuleWhateverTheLocale) {
    struct Case {
        const char* text;
        const char* lowered;
    };
    // The literals with \xff are split in two because a hex escape takes every hex digit that
    // follows, and "B" and "b" are hex digits.
    const Case cases[] = {
        {.text = "CHIPS", .lowered = "chips"},
        {.text = "CAFÉ", .lowered = "café"},
        {.text = "Анна", .lowered = "анна"},
        {.text = "İSTANBUL", .lowered = "istanbul"},  // one character for one, so a search and a sort agree
        {.text = "IĞDIR", .lowered = "iğdir"},
        {.text = "a\xff"
                 "B",
         .lowered = "a\xff"
                    "b"},  // bytes that are not UTF-8 are kept
        {.text = "", .lowered = ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lower_text(c.text), c.lowered) << c.text;
    }
    // A Turkish locale lower-cases "I" to "ı"; the program's rule does not follow the locale.
    const tests::LocaleGuard guard;
    // An ASSERT, because under another locale the checks below would prove nothing about the
    // Turkish one.
    ASSERT_TRUE(tests::use_turkish_locale());
    EXPECT_EQ(lower_text("ADMIN"), "admin");
    EXPECT_EQ(lower_text("İĞ"), "iğ");
    // Dotless and dotted capitals both become the plain "i", so the two cannot be told apart once
    // lowered.
    EXPECT_EQ(lower_text("Iİ"), "ii");
}
