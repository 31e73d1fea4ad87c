/*
 * Checks the layout and content of the text that get_info() returns. The text is split into lines,
 * and a section is then found by its heading between two rules, so the tests for single sections
 * depend on the rule and heading layout that the first test checks. The expected versions, year,
 * credits and some of the wording are written out here and have to change together with the text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "entry/onboarding.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

const std::string rule = " " + std::string(66, '-');

// Splits at line breaks and drops them. A final break adds no empty last line, while an empty line
// in the middle is kept: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// The lines between a section's opening rule/heading/rule and the next section's opening rule.
std::vector<std::string> section_body(const std::vector<std::string>& lines, const std::string& heading) {
    // Starting at 1 and stopping one short of the end keeps both neighbours in range. Writing
    // index + 1 on the left, rather than size() - 1 on the right, also keeps an empty list from
    // wrapping around.
    for (std::size_t index = 1; index + 1 < lines.size(); ++index) {
        if (lines[index] == " " + heading && lines[index - 1] == rule && lines[index + 1] == rule) {
            std::vector<std::string> body;
            // The body starts after the heading's closing rule; the last section has no rule after
            // it and runs to the end of the text.
            for (std::size_t line = index + 2; line < lines.size() && lines[line] != rule; ++line) {
                body.push_back(lines[line]);
            }
            return body;
        }
    }
    // A missing heading fails the test but still returns, so callers check the size of the body
    // before they index into it.
    ADD_FAILURE() << "no section " << heading;
    return {};
}

TEST(GetInfo, FourSectionsInOrderEachOpenedByRuleHeadingRule) {
    const std::string text = get_info();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the last line ends with a line break too";
    const std::vector<std::string> lines = lines_of(text);
    ASSERT_EQ(lines.front(), rule);

    std::vector<std::string> headings;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (lines[index] == rule) {
            ASSERT_LT(index + 2, lines.size());
            EXPECT_EQ(lines[index + 2], rule) << "a rule opens every section and closes its heading";
            headings.push_back(lines[index + 1]);
            // Together with the loop's own step this passes the heading and its closing rule:
            // after a rule at 0 the search goes on at 3, so a closing rule is not taken for the
            // next opening one.
            index += 2;
        }
    }
    EXPECT_EQ(headings, (std::vector<std::string>{" General", " Patch Notes", " Credits", " Appreciation"}));
    EXPECT_EQ(section_body(lines, "Appreciation"),
              (std::vector<std::string>{" Thank you to all the developers who made this project possible!"}));
}

TEST(GetInfo, EveryLineStartsWithOneSpaceOrIsABulletAndFitsTheTextBox) {
    for (const std::string& line : lines_of(get_info())) {
        if (line.starts_with("   ")) {
            EXPECT_TRUE(line.starts_with("   \u2022 ")) << line;
        } else {
            // An empty line fails here too, as it has no leading space.
            EXPECT_TRUE(line.starts_with(" ") && !line.starts_with("  ")) << '"' << line << '"';
        }
        // The Info window's text box is 68 characters wide.
        EXPECT_LE(count_characters(line), 68u) << line;
    }
}

TEST(GetInfo, GeneralSectionNamesTheYearTheDeveloperAndTheProject) {
    const std::vector<std::string> general = section_body(lines_of(get_info()), "General");
    ASSERT_EQ(general.size(), 3u);
    EXPECT_NE(general[0].find(get_year()), std::string::npos) << general[0];
    EXPECT_EQ(get_year(), "2026");
    // " Developed by " is 14 characters long, so a longer line has something after it.
    EXPECT_TRUE(general[1].starts_with(" Developed by ") && general[1].size() > 14) << general[1];
    EXPECT_EQ(general[2], " Project ID: 0");
}

// The notes' own words are the program's text; what can go wrong is their order and their shape.
TEST(GetInfo, PatchNotesNewestFirstEachVersionWithItsBullets) {
    const std::vector<std::string> notes = section_body(lines_of(get_info()), "Patch Notes");
    ASSERT_FALSE(notes.empty());
    std::vector<std::string> versions;
    std::size_t bullets_since_version = 0;
    for (const std::string& line : notes) {
        if (line.starts_with(" v")) {
            // A version's bullets are judged when the next version begins, so the loop does not
            // judge the last one; the check of the final line below shows that it has a bullet.
            if (!versions.empty()) {
                EXPECT_GT(bullets_since_version, 0u) << versions.back() << " has no notes";
            }
            versions.push_back(line.substr(1));
            bullets_since_version = 0;
        } else {
            ++bullets_since_version;
        }
    }
    EXPECT_EQ(versions, (std::vector<std::string>{"v1.9.9", "v1.9.8", "v0.9.8", "v0.9.7", "v0.9.6", "v0.9.5",
                                                  "v0.9.4", "v0.9.3", "v0.9.2", "v0.9.1", "v0.9.0"}));
    EXPECT_EQ(versions.front(), get_version()) << "the newest notes are this version's";
    EXPECT_EQ(notes[1], "   \u2022 Added crash logs in the Data folder.");
    // v1.9.8's notes hold one bullet with nothing after it, kept as written.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "   \u2022 "), 1);
    EXPECT_EQ(notes.back(), "   \u2022 Begrudgingly accepted very insignificant imperfections.");
}

TEST(GetInfo, CreditsNameEveryLibraryAndToolWithARealVersion) {
    const std::vector<std::string> credits = section_body(lines_of(get_info()), "Credits");
    std::vector<std::string> names;
    // A version the build failed to find would leave "v" bare or an unfilled placeholder behind.
    const std::regex credit("   \u2022 (\\S+) v[0-9]+(\\.[0-9]+)+[0-9A-Za-z.+-]*");
    for (const std::string& line : credits) {
        std::smatch match;
        // The whole line has to match, with at least two numbers joined by a dot: "v1.2" and
        // "v1.2.3-rc1" pass, "v3" does not.
        EXPECT_TRUE(std::regex_match(line, match, credit)) << line;
        // A line that does not match adds no name, so the comparison of names below shows which
        // credit is missing.
        if (!match.empty()) {
            names.push_back(match[1]);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Qt", "SQLite", "yaml-cpp", "libsodium", "SDL2", "SDL2_mixer",
                                               "Boost", "CMake", "GCC"}));
}

}  // namespace
