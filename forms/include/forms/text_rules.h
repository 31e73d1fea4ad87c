// The text rules that forms check: blank, excessive spaces, contained spaces and refused characters.
#pragma once

#include <string>

namespace forms {

// Empty once every space character (U+0020) is removed.
bool is_blank(const std::string& text);
// Every run of two or more white-space characters (any Unicode white space) becomes one space, and the
// white space at both ends goes. A single tab between two words stays as it is.
std::string normal_spaces(const std::string& text);
bool has_excessive_spaces(const std::string& text);  // text != normal_spaces(text)
bool contains_space(const std::string& text);        // a U+0020 anywhere
// A character that no name, username, item name, barcode or event title may hold, as it makes the text
// show other than it is stored, or cuts it where a C string reads it: the controls (category Cc, U+0000 to
// U+001F and U+007F to U+009F), the line and paragraph separators (Zl and Zp, U+2028 and U+2029), the
// bidirectional controls (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) and the invisible U+200B,
// U+2060 and U+FEFF. The joiners U+200C and U+200D are allowed: Persian and Indic names and emoji
// sequences need them.
bool is_refused_character(char32_t character);
bool contains_refused_character(const std::string& text);
// The text as a field that corrects itself shows it: each control or separator a space, for normal_spaces
// to fold, and each bidirectional control or invisible character gone, as it showed nothing.
std::string without_refused_characters(const std::string& text);
// The Unicode white space that normal_spaces folds: the separators and the controls tab to carriage
// return and next line.
bool is_white_space(char32_t character);

}  // namespace forms
