// What the setup wizard's four pages share: the frame every page text is built in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Every line of a page is at most this many characters, the leading space included.
inline constexpr std::size_t onboarding_width = 65;

// A rule, the heading with "(page/4)" ending at the last column, a rule, the body, a rule, the closing
// instruction and a rule, joined by line feeds with none after the last rule.
std::string frame_onboarding_page(int page, std::string_view title, const std::vector<std::string>& body,
                                  std::string_view closing);

// The words filled greedily into lines of at most `width` characters (UTF-8 code points), the first line
// indented by `first_indent` spaces and the others by `rest_indent`. A word too long for a line is broken,
// so no line is ever wider.
std::vector<std::string> wrap_text(std::string_view words, std::size_t width, std::size_t first_indent,
                                   std::size_t rest_indent);

// The length of a line in characters (UTF-8 code points), as the pages and the Info text measure it.
std::size_t count_characters(std::string_view line);

// The licence page's body: the Apache License 2.0 notice and terms, laid out for the page. Generated at build
// time from the licence text that Debian ships.
std::vector<std::string> get_license_agreement();
