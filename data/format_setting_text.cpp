/*
 * Finds the simplest YAML form that keeps a text intact: plain, then single-quoted, then
 * double-quoted with escapes. The checks on characters only pick candidates; reads_back loads each
 * candidate with the YAML parser, and one that does not give back the same text makes way for the
 * next. If the double-quoted form fails too, a SettingsError is thrown.
 */
#include <cstdio>

#include "data/settings_file.h"

namespace {

// Bytes from 0x80 up pass, so UTF-8 letters are kept as they are; control characters and 0x7f do
// not.
bool is_printable_byte(char character) {
    const auto byte = static_cast<unsigned char>(character);
    return byte >= 0x20 && byte != 0x7f;
}

bool can_be_plain(std::string_view text) {
    // Left plain, an empty text would read back as null, and a typed one as something other than
    // text.
    if (text.empty() || is_typed_plain_scalar(text)) {
        return false;
    }
    for (const char character : text) {
        if (!is_printable_byte(character)) {
            return false;
        }
    }
    // Indicators that start something other than plain text, and the sequences that end a plain scalar
    // or start a comment.
    static constexpr std::string_view leading_indicators = "-?:,[]{}#&*!|>'\"%@`";
    return leading_indicators.find(text.front()) == std::string_view::npos && text.front() != ' ' &&
           text.back() != ' ' && text.back() != ':' && text.find(": ") == std::string_view::npos &&
           text.find(" #") == std::string_view::npos;
}

// Doubling the quote is the only escape this form has: it's becomes 'it''s'.
std::string single_quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char character : text) {
        quoted += character;
        if (character == '\'') {
            quoted += '\'';
        }
    }
    return quoted + "'";
}

std::string double_quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char character : text) {
        switch (character) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\t':
                quoted += "\\t";
                break;
            case '\r':
                quoted += "\\r";
                break;
            default:
                if (is_printable_byte(character)) {
                    quoted += character;
                } else {
                    // Room for the backslash, the x, two hex digits and the closing zero: byte
                    // 0x1b gives \x1b.
                    char escape[5];
                    std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(character));
                    quoted += escape;
                }
        }
    }
    return quoted + "\"";
}

// The final word on a form: a YAML reader, given the form as a key and as a value, reads back the same
// text, as text, and nothing else.
bool reads_back(const std::string& form, std::string_view text, bool plain) {
    try {
        const YAML::Node document = YAML::Load(setting_line(form, form));
        // A form that ends early or opens something else can show up here as another shape or
        // number of entries.
        if (!document.IsMap() || document.size() != 1) {
            return false;
        }
        const auto entry = document.begin();
        // The parser tags a plain scalar ? and a quoted one !, so comparing tags shows whether it
        // took the form as it was meant.
        const char* tag = plain ? "?" : "!";
        return entry->first.IsScalar() && entry->second.IsScalar() && entry->first.Tag() == tag &&
               entry->second.Tag() == tag && entry->first.Scalar() == text && entry->second.Scalar() == text;
    } catch (const YAML::Exception&) {
        return false;
    }
}

bool is_single_line_printable(std::string_view text) {
    for (const char character : text) {
        if (!is_printable_byte(character)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string format_setting_text(std::string_view text) {
    if (text.size() > longest_setting_text) {
        throw SettingsError("A text of " + std::to_string(text.size()) +
                            " bytes is too long to be written to " + settings_path());
    }
    if (std::string plain(text); can_be_plain(text) && reads_back(plain, text, true)) {
        return plain;
    }
    // Single quotes have no escape for a line break or another control character, so such texts go
    // straight to double quotes.
    if (is_single_line_printable(text)) {
        if (std::string quoted = single_quoted(text); reads_back(quoted, text, false)) {
            return quoted;
        }
    }
    std::string quoted = double_quoted(text);
    if (!reads_back(quoted, text, false)) {
        throw SettingsError("A text cannot be written to " + settings_path() +
                            " so that it reads back the same");
    }
    return quoted;
}
