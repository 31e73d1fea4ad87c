/*
 * Breaks text into lines of at most a given number of UTF-8 characters, with separate indents for
 * the first line and the rest. The text is split at blanks into views, words are packed greedily
 * onto the current line, and a word too wide for a line is cut between code points. Widths count
 * code points while cuts need byte offsets, so the two are converted as words are placed.
 */
#include <string>
#include <string_view>
#include <vector>

#include "entry/onboarding.h"

namespace {

std::vector<std::string_view> split_words(std::string_view words) {
    std::vector<std::string_view> result;
    std::size_t position = 0;
    while (position < words.size()) {
        const std::size_t start = words.find_first_not_of(" \t\r\n", position);
        if (start == std::string_view::npos) {
            break;
        }
        // The last word may run to the end, where the search gives npos; the minimum turns that
        // into the text's size.
        const std::size_t end = std::min(words.find_first_of(" \t\r\n", start), words.size());
        result.push_back(words.substr(start, end - start));
        position = end;
    }
    return result;
}

// The byte length of the first `characters` code points of the text.
std::size_t prefix_bytes(std::string_view text, std::size_t characters) {
    std::size_t bytes = 0;
    while (bytes < text.size() && characters > 0) {
        ++bytes;
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) {
            ++bytes;
        }
        --characters;
    }
    return bytes;
}

}  // namespace

std::size_t count_characters(std::string_view line) {
    std::size_t characters = 0;
    for (const char byte : line) {
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so a two-byte letter counts once.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    return characters;
}

std::vector<std::string> wrap_text(std::string_view words, std::size_t width, std::size_t first_indent,
                                   std::size_t rest_indent) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t line_characters = 0;
    bool line_has_word = false;
    const auto start_line = [&] {
        // Reads whether a line was already stored, so a finished line must be pushed before this
        // runs.
        const std::size_t indent = lines.empty() ? first_indent : rest_indent;
        line.assign(indent, ' ');
        line_characters = indent;
        line_has_word = false;
    };
    start_line();
    for (std::string_view word : split_words(words)) {
        std::size_t word_characters = count_characters(word);
        if (line_has_word && line_characters + 1 + word_characters <= width) {
            line += ' ';
            line += word;
            line_characters += 1 + word_characters;
            continue;
        }
        if (line_has_word) {
            lines.push_back(line);
            start_line();
        }
        // A word wider than a whole line is cut into pieces that fill one line each.
        while (line_characters + word_characters > width && width > line_characters) {
            // The loop condition keeps this subtraction from wrapping when the indent reaches the
            // width. With width 10, indents 0 and 2, a 25-character word becomes pieces of 10, 8
            // and 7.
            const std::size_t room = width - line_characters;
            const std::size_t bytes = prefix_bytes(word, room);
            line += word.substr(0, bytes);
            lines.push_back(line);
            start_line();
            word.remove_prefix(bytes);
            word_characters -= room;
        }
        line += word;
        line_characters += word_characters;
        line_has_word = true;
    }
    // Blank text never sets the flag, so it gives no lines at all.
    if (line_has_word) {
        lines.push_back(line);
    }
    return lines;
}
