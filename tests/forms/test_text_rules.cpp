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

TEST(TextRules, TextThatIsNotUtf8PassesThroughUnchanged) {
    EXPECT_EQ(forms::normal_spaces("Ann\xff\xfe  Lee"), "Ann\xff\xfe Lee");
    EXPECT_EQ(forms::normal_spaces("\xe2\x80"), "\xe2\x80");  // a cut-off three-byte character
    EXPECT_EQ(forms::normal_spaces(" \u3000Ann\u2028"), "Ann");
}
