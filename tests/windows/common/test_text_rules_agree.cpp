#include <gtest/gtest.h>

#include <QChar>

#include "forms/text_rules.h"

// The forms fold the white space that the toolkit's fields show as white space, and no other.
TEST(TextRules, WhiteSpaceIsWhatTheToolkitCallsWhiteSpace) {
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue;  // surrogates are no characters
        }
        ASSERT_EQ(forms::is_white_space(code), QChar::isSpace(code))
            << std::hex << static_cast<unsigned>(code);
    }
}
