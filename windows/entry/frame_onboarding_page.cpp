/*
 * Builds the text of one setup wizard page, setting the page counter flush right in the heading.
 */
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "entry/onboarding.h"

std::string frame_onboarding_page(int page, std::string_view title, const std::vector<std::string>& body,
                                  std::string_view closing) {
    const std::string rule = " " + std::string(onboarding_width - 1, '-');
    const std::string counter = "(" + std::to_string(page) + "/4)";
    // The 1 is the leading space. "Introduction" on page 1 uses 1 + 12 + 5 = 18 characters,
    // leaving 47 spaces of the 65.
    const std::size_t used = 1 + count_characters(title) + counter.size();
    // Without this check the unsigned subtraction below would wrap around.
    if (used > onboarding_width) {
        throw std::invalid_argument("the page title \"" + std::string(title) + "\" is too long for the page");
    }
    const std::string heading =
        " " + std::string(title) + std::string(onboarding_width - used, ' ') + counter;

    std::string text = rule + "\n" + heading + "\n" + rule + "\n";
    for (const std::string& line : body) {
        text += line + "\n";
    }
    text += rule + "\n" + std::string(closing) + "\n" + rule;
    return text;
}
