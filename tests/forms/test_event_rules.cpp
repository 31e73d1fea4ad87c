/*
 * Submits pairs of title and amount to check_event_form and compares the whole result: the
 * triggers, the amount read, its money text, the repaired title and the field to focus. One call
 * checks both fields, so a bad amount does not hide a bad title, and the amount's trigger comes
 * first. The second test puts single characters into an otherwise good title and expects each to
 * be turned into a space or dropped.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/event_rules.h"
#include "refused_characters.h"

using forms::EventField;
namespace trigger = forms::event_trigger;

TEST(EventRules, SubmitChecksTheAmountThenTheTitle) {
    struct Case {
        std::string title, amount;
        std::vector<forms::Trigger> triggers = {};
        // The defaults here and for amount_text describe a refused amount, so a row whose amount
        // is accepted must give both.
        std::optional<double> read = std::nullopt;
        std::string amount_text = {};
        // No value means that the title field is left as typed, while "" means that it is emptied:
        // "Milk" expects the first, "   " the second.
        std::optional<std::string> title_text = std::nullopt;
        EventField focus = EventField::none;
    };
    // A blank title takes the focus even when the amount failed too, as in the first row and the
    // "inf" row. An accepted amount may be zero or negative and may carry a dollar sign and
    // commas, so "$1,000" reads as 1000.0. Two no-break spaces in a title are repaired to one
    // plain space.
    for (const Case& c : {
             Case{.title = "",
            .amount = "",
            .triggers = {trigger::amount_blank, trigger::title_blank},
            .title_text = "",
            .focus = EventField::title},
             // A title of spaces alone is blank and has excessive spaces.
             Case{.title = "   ",
             .amount = "5",
             .triggers = {trigger::title_blank, trigger::title_space},
             .read = 5.0,
             .amount_text = "$5.00",
             .title_text = "",
             .focus = EventField::title},
             Case{.title = "Spoiled  milk",
             .amount = "5",
             .triggers = {trigger::title_space},
             .read = 5.0,
             .amount_text = "$5.00",
             .title_text = "Spoiled milk",
             .focus = EventField::title},
             // The repaired title leaves the focus on the amount that failed.
             Case{.title = " Spoiled milk ",
             .amount = "abc",
             .triggers = {trigger::amount_invalid, trigger::title_space},
             .title_text = "Spoiled milk",
             .focus = EventField::amount},
             Case{.title = "Milk",
             .amount = "   ",
             .triggers = {trigger::amount_blank},
             .focus = EventField::amount},
             Case{.title = "Milk",
             .amount = "1 0",
             .triggers = {trigger::amount_invalid},
             .focus = EventField::amount},
             Case{.title = "",
             .amount = "inf",
             .triggers = {trigger::amount_invalid, trigger::title_blank},
             .title_text = "",
             .focus = EventField::title},
             Case{.title = "Donation", .amount = "$1,000", .read = 1000.0, .amount_text = "$1,000.00"},
             Case{.title = "Recount", .amount = "0", .read = 0.0, .amount_text = "$0.00"},
             Case{.title = "Spoiled milk", .amount = "-12.5", .read = -12.5, .amount_text = "-$12.50"},
             // Even one tab between two words is refused: the title is repaired with a space.
             Case{.title = "Spoiled\tmilk",
             .amount = "1",
             .triggers = {trigger::title_space},
             .read = 1.0,
             .amount_text = "$1.00",
             .title_text = "Spoiled milk",
             .focus = EventField::title},
             Case{.title = "Spoiled\u00a0\u00a0milk",
             .amount = "1",
             .triggers = {trigger::title_space},
             .read = 1.0,
             .amount_text = "$1.00",
             .title_text = "Spoiled milk",
             .focus = EventField::title},
         }) {
        SCOPED_TRACE("\"" + c.title + "\" / \"" + c.amount + "\"");
        const forms::EventFormCheck check = forms::check_event_form(c.title, c.amount);
        // Vectors compare in order, so the same triggers the other way round would fail.
        EXPECT_EQ(check.triggers, c.triggers);
        // An amount of 0.0 is a value and differs from no amount, so "0" cannot pass for a refused
        // one.
        EXPECT_EQ(check.amount, c.read);
        EXPECT_EQ(check.amount_text, c.amount_text);
        EXPECT_EQ(check.title_text, c.title_text);
        EXPECT_EQ(check.focus, c.focus);
    }
}

// Each refused character raises the spacing trigger with the title repaired: a control or separator as a
// space, a bidirectional control or invisible character gone. The joiners, accents, CJK and emoji pass.
TEST(EventRules, TitlesRefuseEachRefusedCharacter) {
    for (const char32_t code : refused_characters::every_refused()) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(code));
        // The character stands between two word parts, where a space and a removal give different
        // titles; at an end, trimming would make both look alike.
        const forms::EventFormCheck check =
            forms::check_event_form("Bad" + refused_characters::utf8(code) + "klim", "1");
        EXPECT_EQ(check.triggers, std::vector<forms::Trigger>{trigger::title_space});
        // The list holds nothing below U+009F but controls, so one comparison covers both of its
        // control ranges. U+2028 therefore gives "Bad klim" and U+200B gives "Badklim".
        const bool shows_as_space = code <= 0x9F || code == 0x2028 || code == 0x2029;
        EXPECT_EQ(check.title_text, shows_as_space ? "Bad klim" : "Badklim");
        EXPECT_EQ(check.focus, EventField::title);
    }
    for (const std::string& word : refused_characters::accepted_words) {
        // The word stands twice with one space between, which shows that a single plain space is
        // accepted beside these characters.
        const forms::EventFormCheck check = forms::check_event_form(word + " " + word, "1");
        EXPECT_TRUE(check.triggers.empty()) << word;
        EXPECT_EQ(check.title_text, std::nullopt) << word;
    }
}
