/*
 * Holds the character rules that the forms apply to typed text. Text is walked one UTF-8 character
 * at a time through a shared decoder, whose returned length moves the index on. White space and
 * refused characters are separate sets that overlap, for instance in tab and the line separator.
 * The tests for blank text and for a contained space look only at the ordinary space.
 */
#include "forms/text_rules.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace forms {

namespace {

// One character of UTF-8 text: its code point and its length in bytes. A byte that starts no valid
// sequence is one byte of no character, so text that is not UTF-8 passes through unchanged.
struct Character {
    char32_t code = 0;
    std::size_t length = 1;
};

// Lies above every Unicode code point and outside both character sets, so an undecodable byte is
// neither white space nor refused.
constexpr char32_t no_character = 0xFFFFFFFF;

// The position must lie inside the text, as the first byte is read unchecked. For example, E2 80
// 8B starts with 2, becomes 0x80 after the second byte and 0x200B after the third.
Character decode(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(text[at + offset]); };
    const unsigned char lead = byte(0);
    std::size_t length = 1;
    char32_t code = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return {lead < 0x80 ? char32_t{lead} : no_character, 1};
    }
    // A sequence cut off by the end of the text must be caught before its missing bytes are read.
    if (at + length > text.size()) {
        return {no_character, 1};
    }
    for (std::size_t offset = 1; offset < length; ++offset) {
        if ((byte(offset) & 0xC0u) != 0x80u) {
            return {no_character, 1};
        }
        code = (code << 6) | (byte(offset) & 0x3Fu);
    }
    return {code, length};
}

}  // namespace

bool is_white_space(char32_t character) {
    constexpr char32_t single[] = {0x09, 0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,
                                   0xA0, 0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    return (character >= 0x2000 && character <= 0x200A) ||
           std::find(std::begin(single), std::end(single), character) != std::end(single);
}

// Empty text counts as blank, but a lone tab does not.
bool is_blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char character) { return character == ' '; });
}

// Trims both ends and shrinks inner runs: " a  b " becomes "a b", and text of white space alone
// becomes empty.
std::string normal_spaces(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        const Character first = decode(text, index);
        if (!is_white_space(first.code)) {
            result.append(text, index, first.length);
            index += first.length;
            continue;
        }
        std::size_t end = index;
        int run = 0;
        // Counts characters rather than bytes, so one multi-byte space is a run of 1. The inner
        // test keeps the decoder from being called at the end of the text.
        for (Character next = first; end < text.size() && is_white_space(next.code); ++run) {
            end += next.length;
            if (end < text.size()) {
                next = decode(text, end);
            }
        }
        // A lone white-space character between words stays as it is; a run becomes one space. Either is
        // dropped at the ends of the text.
        if (index != 0 && end != text.size()) {
            if (run >= 2) {
                result += ' ';
            } else {
                result.append(text, index, first.length);
            }
        }
        index = end;
    }
    return result;
}

// Also true for a single space at either end, since normalising would drop it.
bool has_excessive_spaces(const std::string& text) {
    return normal_spaces(text) != text;
}

bool contains_space(const std::string& text) {
    return text.find(' ') != std::string::npos;
}

bool is_refused_character(char32_t character) {
    constexpr char32_t single[] = {0x200B, 0x200E, 0x200F, 0x2028, 0x2029, 0x2060, 0xFEFF};
    return character <= 0x1F || (character >= 0x7F && character <= 0x9F) ||
           (character >= 0x202A && character <= 0x202E) || (character >= 0x2066 && character <= 0x2069) ||
           std::find(std::begin(single), std::end(single), character) != std::end(single);
}

bool contains_refused_character(const std::string& text) {
    for (std::size_t index = 0; index < text.size();) {
        const Character character = decode(text, index);
        if (is_refused_character(character.code)) {
            return true;
        }
        index += character.length;
    }
    return false;
}

// Controls and the two separators become spaces so that the words around them stay apart: "a",
// tab, "b" gives "a b". Others, such as U+200B, vanish. The result can hold new runs of spaces, so
// any normalising has to come afterwards.
std::string without_refused_characters(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size();) {
        const Character character = decode(text, index);
        if (!is_refused_character(character.code)) {
            result.append(text, index, character.length);
        } else if (character.code <= 0x9F || character.code == 0x2028 || character.code == 0x2029) {
            result += ' ';
        }
        index += character.length;
    }
    return result;
}

}  // namespace forms
