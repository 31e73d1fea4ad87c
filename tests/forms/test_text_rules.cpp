/*
 * Checks the helpers that judge and correct spacing and refused characters in UTF-8 text. The
 * predicates only report, while normal_spaces and without_refused_characters return a corrected
 * copy, which equals the input when there is nothing to correct. Bytes that do not form a valid
 * character are kept as they are. The refused characters and accepted words come from
 * refused_characters.h, which the user rules' tests use too.
 */
#include <gtest/gtest.h>

#include <string>

#include "forms/text_rules.h"
#include "refused_characters.h"

// The three answers are independent. Excess means white space at either end or a run of two or
// more, of any kind, whereas contains_space looks for the plain space alone. A lone tab is
// therefore excessive, yet neither blank nor a space.
TEST(TextRules, BlankExcessiveAndContainedSpaces) {
    struct Case {
        std::string text;
        bool blank, excessive, space;
    };
    for (const Case& c : {
             Case{.text = "", .blank = true, .excessive = false, .space = false},
             Case{.text = "   ", .blank = true, .excessive = true, .space = true},
             Case{.text = "Ann Lee", .blank = false, .excessive = false, .space = true},
             Case{.text = " Ann", .blank = false, .excessive = true, .space = true},
             Case{.text = "Ann ", .blank = false, .excessive = true, .space = true},
             Case{.text = "Ann  Lee", .blank = false, .excessive = true, .space = true},
             Case{.text = "Ann\tLee",
             .blank = false,
             .excessive = false,
             .space = false},  // one tab between words is no excess
             Case{.text = "Ann\t\tLee", .blank = false, .excessive = true, .space = false},
             Case{.text = "Ann\u00a0\u00a0Lee",
             .blank = false,
             .excessive = true,
             .space = false},  // other Unicode white space counts
             Case{.text = "\t", .blank = false, .excessive = true, .space = false},
         }) {
        EXPECT_EQ(forms::is_blank(c.text), c.blank) << c.text;
        EXPECT_EQ(forms::has_excessive_spaces(c.text), c.excessive) << c.text;
        EXPECT_EQ(forms::contains_space(c.text), c.space) << c.text;
    }
    // A run of mixed white space, such as the space, tab and space before "Lee", shrinks to one
    // plain space, and the ends are trimmed. A single tab between words is no excess and is not
    // turned into a space.
    EXPECT_EQ(forms::normal_spaces("  Ann   Marie \t Lee "), "Ann Marie Lee");
    EXPECT_EQ(forms::normal_spaces("Ann\tLee"), "Ann\tLee");
}

// Each refused character, alone and between two words; a control or separator corrects to a space, a
// bidirectional control or invisible character to nothing.
TEST(TextRules, RefusedCharactersAreFoundAndCorrected) {
    using refused_characters::utf8;
    for (const char32_t code : refused_characters::every_refused()) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(code));
        const std::string text = "Ann" + utf8(code) + "Lee";
        EXPECT_TRUE(forms::is_refused_character(code));
        EXPECT_TRUE(forms::contains_refused_character(text));
        EXPECT_TRUE(forms::contains_refused_character(utf8(code)));
        // Among the refused characters, those up to U+009F and the two separators U+2028 and
        // U+2029 leave a space so that words stay apart; the rest, such as U+202E, vanish and give
        // "AnnLee".
        const bool shows_as_space = code <= 0x9F || code == 0x2028 || code == 0x2029;
        EXPECT_EQ(forms::without_refused_characters(text), shows_as_space ? "Ann Lee" : "AnnLee");
    }
    // Their neighbours, the joiners, the other white space and text that is not UTF-8 are kept.
    for (const char32_t code : {0x20, 0x7E, 0xA0, 0xA1, 0xAD, 0x200A, 0x200C, 0x200D, 0x2027, 0x202F, 0x205F,
                                0x2061, 0x2065, 0x206A, 0xFEFE, 0xFFFD, 0x1F469}) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(code));
        EXPECT_FALSE(forms::is_refused_character(code));
        EXPECT_FALSE(forms::contains_refused_character("Ann" + utf8(code) + "Lee"));
    }
    for (const std::string& text : refused_characters::accepted_words) {
        EXPECT_FALSE(forms::contains_refused_character(text)) << text;
        EXPECT_EQ(forms::without_refused_characters(text), text);
    }
    // A lone byte 0x85 is no U+0085, and a cut-off U+202E no U+202E.
    for (const std::string text : {"Ann\x85Lee", "Ann\xc2", "Ann\xe2\x80"}) {
        EXPECT_FALSE(forms::contains_refused_character(text));
        EXPECT_EQ(forms::without_refused_characters(text), text);
    }
    // The length of 8 is needed because the text starts with a zero byte, which would otherwise
    // end it at once; U+202E takes three of the bytes. Each control becomes its own space, and the
    // ends are not trimmed.
    EXPECT_EQ(forms::without_refused_characters(std::string("\0a\u202e\tb\n", 8)), " a b ");
}

TEST(TextRules, TextThatIsNotUtf8PassesThroughUnchanged) {
    // The bytes 0xff and 0xfe occur in no UTF-8 text. They stay in place, and the two spaces after
    // them still shrink to one.
    EXPECT_EQ(forms::normal_spaces("Ann\xff\xfe  Lee"), "Ann\xff\xfe Lee");
    EXPECT_EQ(forms::normal_spaces("\xe2\x80"), "\xe2\x80");  // a cut-off three-byte character
    // The ideographic space U+3000 and the line separator U+2028 count as white space and are
    // trimmed from the ends.
    EXPECT_EQ(forms::normal_spaces(" \u3000Ann\u2028"), "Ann");
}
