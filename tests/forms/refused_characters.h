// The characters that names, usernames, item names, barcodes and event titles refuse, and names that hold
// none of them, for the tables of every form that checks such a field.
#pragma once

#include <string>
#include <vector>

namespace refused_characters {

inline std::string utf8(char32_t code) {
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

// Every one: the controls, the line and paragraph separators, the bidirectional controls and the
// invisible characters.
inline std::vector<char32_t> every_refused() {
    std::vector<char32_t> codes;
    for (char32_t code = 0; code <= 0x1F; ++code) {
        codes.push_back(code);
    }
    for (char32_t code = 0x7F; code <= 0x9F; ++code) {
        codes.push_back(code);
    }
    for (const char32_t code : {0x2028, 0x2029, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E,
                                0x2066, 0x2067, 0x2068, 0x2069, 0x200B, 0x2060, 0xFEFF}) {
        codes.push_back(code);
    }
    return codes;
}

// Single words, so that they suit usernames and barcodes too: accented, CJK, Persian with the zero-width
// non-joiner, Devanagari with the zero-width joiner, an emoji sequence joined by it and a flag.
inline const std::vector<std::string> accepted_words{
    "Zoë", "Ångström", "Nguyễn", "李小龙", "محمد\u200cرضا", "क्\u200dष", "👩\u200d💻", "🇫🇷",
};

}  // namespace refused_characters
