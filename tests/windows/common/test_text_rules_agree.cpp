#include <gtest/gtest.h>

#include <QChar>
#include <string>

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

// The refused characters are the toolkit's controls and line and paragraph separators, and beyond them only
// the bidirectional controls and the invisible characters that are named.
TEST(TextRules, RefusedCharactersAreTheToolkitsControlsAndSeparatorsAndTheNamedFormatCharacters) {
    const std::u32string named =
        U"\u200B\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2060\u2066\u2067\u2068\u2069\uFEFF";
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue;
        }
        const QChar::Category category = QChar::category(code);
        const bool expected = category == QChar::Other_Control || category == QChar::Separator_Line ||
                              category == QChar::Separator_Paragraph ||
                              named.find(code) != std::u32string::npos;
        ASSERT_EQ(forms::is_refused_character(code), expected) << std::hex << static_cast<unsigned>(code);
    }
}
