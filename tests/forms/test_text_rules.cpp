#include <gtest/gtest.h>

#include <string>

#include "forms/text_rules.h"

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
    EXPECT_EQ(forms::normal_spaces("  Ann   Marie \t Lee "), "Ann Marie Lee");
    EXPECT_EQ(forms::normal_spaces("Ann\tLee"), "Ann\tLee");
}

// The C0 controls and DEL, byte by byte; nothing above them, so no UTF-8 character counts.
TEST(TextRules, ControlCharactersAreFoundAndBecomeSpaces) {
    struct Case {
        std::string text;
        bool control;
        std::string as_spaces;
    };
    for (const Case& c : {
             Case{"Ann Lee", false, "Ann Lee"}, Case{std::string("nul\0byte", 8), true, "nul byte"},
             Case{"Ann\nLee", true, "Ann Lee"}, Case{"Ann\tLee", true, "Ann Lee"}, Case{"\x1f~", true, " ~"},
             Case{"~\x7f", true, "~ "},
             Case{"\u00e9\u0085\u2028", false, "\u00e9\u0085\u2028"},  // accents, C1 and other Unicode
         }) {
        EXPECT_EQ(forms::contains_control(c.text), c.control) << c.text;
        EXPECT_EQ(forms::controls_as_spaces(c.text), c.as_spaces) << c.text;
    }
}

TEST(TextRules, TextThatIsNotUtf8PassesThroughUnchanged) {
    EXPECT_EQ(forms::normal_spaces("Ann\xff\xfe  Lee"), "Ann\xff\xfe Lee");
    EXPECT_EQ(forms::normal_spaces("\xe2\x80"), "\xe2\x80");  // a cut-off three-byte character
    EXPECT_EQ(forms::normal_spaces(" \u3000Ann\u2028"), "Ann");
}
