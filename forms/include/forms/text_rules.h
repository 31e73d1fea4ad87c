// The text rules that forms check: blank, excessive spaces, contained spaces and control characters.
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
// A control character (U+0000 to U+001F or U+007F) anywhere: a pasted line feed, tab or NUL byte, which no
// name, username or item name may hold. UTF-8 never uses these bytes inside another character.
bool contains_control(const std::string& text);
// Each control character replaced by a space, for normal_spaces to fold.
std::string controls_as_spaces(std::string text);
// The Unicode white space that normal_spaces folds: the separators and the controls tab to carriage
// return and next line.
bool is_white_space(char32_t character);

}  // namespace forms
