/*
 * Checks the text that get_info builds for the Info window: its division into sections, the form
 * and width of its lines, and the content of each section. The tests cut the text into lines with
 * lines_of and pick out a section with section_body, which finds it by the rules above and below
 * its heading. Patch notes and the order of the credits are pinned here, so a change to either in
 * the program needs the same change in this code.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "windows/onboarding.h"
#include "windows/windows.h"

namespace {

// One space and 66 dashes make 67 characters, which stays within the limit of 68 that every line
// is held to.
const std::string rule = " " + std::string(66, '-');

// Splits at line breaks and drops them. An empty line in the middle is kept, but a break at the
// very end adds none: "a\n\nb\n" gives "a", "" and "b", and an empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Picks up a last line that has no line break after it.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// The lines between a section's opening rule/heading/rule and the next section's opening rule.
std::vector<std::string> section_body(const std::vector<std::string>& lines, const std::string& heading) {
    // Both neighbours of the heading are read, so the search starts at 1 and stops one short of
    // the end. Writing the bound as index + 1 < size also keeps it right for no lines at all,
    // where size - 1 would wrap round.
    for (std::size_t index = 1; index + 1 < lines.size(); ++index) {
        if (lines[index] == " " + heading && lines[index - 1] == rule && lines[index + 1] == rule) {
            std::vector<std::string> body;
            // The last section has no rule after it, so its body ends with the text.
            for (std::size_t line = index + 2; line < lines.size() && lines[line] != rule; ++line) {
                body.push_back(lines[line]);
            }
            return body;
        }
    }
    // Marks the test as failed but doesn't stop it, so the caller goes on with an empty body and
    // must check the size before reading a line by its index.
    ADD_FAILURE() << "no section " << heading;
    return {};
}

TEST(GetInfo, FourSectionsInOrderEachOpenedByRuleHeadingRule) {
    const std::string text = get_info();
    // Stops here on an empty text, since back() and front() below need at least one character and
    // one line.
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
            // Steps onto the closing rule, and the loop's own increment then moves past it: a rule
            // at 0 puts the heading at 1 and the closing rule at 2, and the search goes on at 3.
            // The next rule found must then open another section, so a stray rule inside a body
            // would fail the test.
            index += 2;
        }
    }
    EXPECT_EQ(headings, (std::vector<std::string>{" General", " Patch Notes", " Credits", " Appreciation"}));
    EXPECT_EQ(section_body(lines, "Appreciation"),
              (std::vector<std::string>{" Thank you to all the developers who made this project possible!"}));
}

TEST(GetInfo, EveryLineStartsWithOneSpaceOrIsABulletAndFitsTheTextBox) {
    for (const std::string& line : lines_of(get_info())) {
        // Three spaces are allowed only before a bullet. A line starting with two spaces, or an
        // empty one, falls to the other branch and fails there.
        if (line.starts_with("   ")) {
            EXPECT_TRUE(line.starts_with("   \u2022 ")) << line;
        } else {
            EXPECT_TRUE(line.starts_with(" ") && !line.starts_with("  ")) << '"' << line << '"';
        }
        // The Info window's text box is 68 characters wide.
        EXPECT_LE(count_characters(line), 68u) << line;
    }
}

TEST(GetInfo, GeneralSectionNamesTheYearTheDeveloperAndTheProject) {
    const std::vector<std::string> general = section_body(lines_of(get_info()), "General");
    // Has to stop the test on a wrong count, because the three lines are read by index below.
    ASSERT_EQ(general.size(), 3u);
    EXPECT_NE(general[0].find(get_year()), std::string::npos) << general[0];
    EXPECT_EQ(get_year(), "2026");
    // The prefix " Developed by " is 14 characters long, so a size above 14 means that something
    // follows it.
    EXPECT_TRUE(general[1].starts_with(" Developed by ") && general[1].size() > 14) << general[1];
    EXPECT_EQ(general[2], " Project ID: 0");
}

// Compares the whole section line by line, order included, so a new patch note has to be entered
// here at the same place.
TEST(GetInfo, PatchNotesNewestFirstWordForWord) {
    const std::vector<std::string> expected = {
        " v1.9.9",
        "   • Added crash logs in the Data folder.",
        "   • Added a donation screen in the Info menu.",
        "   • Added a missing pop-up window in the Items menu.",
        "   • Fixed a bug causing duplicate instances of the program.",
        " v1.9.8",
        "   • Various improvements.",
        "   • Finalized Wrenfold logo.",
        "   • Completed program setup wizard.",
        "   • First (...kinda) official release. Yay!",
        "   • ",
        "   • Added automatic history cleaning to prevent slowdown.",
        "   • Removed program exit keybind to prevent accidental exit.",
        "   • Fixed bug in \"Items\" window where selection was editable.",
        "   • Retroactively renamed 0.1.0 versions to 0.9.0. (because).",
        "   • Fixed Admin Control Panel discrepancies with users and items.",
        "   • Renamed setup wizard setting. (delete previous Settings.yaml)",
        " v0.9.8",
        "   • Made more branding tweaks.",
        " v0.9.7",
        "   • Updated attribution.",
        "   • Made branding tweaks.",
        "   • Added initial onboarding.",
        "   • Added ability to reset item images.",
        "   • Fixed bug where item ids were not generated correctly.",
        "   • Renamed \"Launch Configuration\" to \"Initial Onboarding\".",
        " v0.9.6",
        "   • Added item images.",
        " v0.9.5",
        "   • Added user payments to history.",
        "   • Item images not yet implemented.",
        "   • Fixed crash when updating item barcodes.",
        "   • Added popups when admin changes item properties.",
        " v0.9.4",
        "   • Yes. Yes I am.",
        "   • Nearly feature complete.",
        " v0.9.3",
        "   • Took a break.",
        "   • Added items window.",
        "   • Added users window.",
        "   • Added profile window.",
        "   • Am I really gonna rewrite this thing again?",
        " v0.9.2",
        "   • Added minor branding changes.",
        " v0.9.1",
        "   • Added info window.",
        "   • Added company logo.",
        "   • Added event window.",
        "   • Added stats window.",
        "   • Added history window.",
        "   • Added settings window.",
        "   • Added admin control panel.",
        " v0.9.0",
        "   • Got stuck in development hell.",
        "   • Removed a truckload of spaghetti code.",
        "   • Nuked and restarted development six times.",
        "   • Devoted excessive amounts of time to logos and icons.",
        "   • Begrudgingly accepted very insignificant imperfections.",
    };
    EXPECT_EQ(section_body(lines_of(get_info()), "Patch Notes"), expected);
}

TEST(GetInfo, CreditsNameEveryLibraryAndToolWithARealVersion) {
    const std::vector<std::string> credits = section_body(lines_of(get_info()), "Credits");
    std::vector<std::string> names;
    // A version the build failed to find would leave "v" bare or an unfilled placeholder behind.
    const std::regex credit("   \u2022 (\\S+) v[0-9]+(\\.[0-9]+)+[0-9A-Za-z.+-]*");
    for (const std::string& line : credits) {
        std::smatch match;
        // The whole line has to match, and the version needs at least one dot: "v1.2" or
        // "v1.2.3-rc1" passes, while "v" or "v1" fails. A line that fails leaves match empty and
        // adds no name, so the comparison of names below fails too.
        EXPECT_TRUE(std::regex_match(line, match, credit)) << line;
        if (!match.empty()) {
            names.push_back(match[1]);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Qt", "SQLite", "yaml-cpp", "libsodium", "SDL2", "SDL2_mixer",
                                               "Boost", "CMake", "GCC"}));
}

}  // namespace
