/*
 * Checks the setup wizard in three layers: the text of its four pages, the wrapping function
 * wrap_text, and the window itself. The page tests split each text into lines and compare the
 * frame, the headings and chosen lines by position. The window tests put scripts together from
 * small parts, with on_page describing what a page must show and joined stringing the parts into
 * one run. The wizard returns true when the setup is completed and false when the user confirms
 * leaving from the first page.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>
#include <string>
#include <vector>

#include "build_info.h"
#include "data/data.h"
#include "entry/onboarding.h"
#include "entry/program_setup_wizard_keys.h"
#include "testing/test_driver.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

// One space and 64 dashes make 65 characters, the full width of a page.
const std::string rule = " " + std::string(64, '-');
constexpr ui::Key text_key = keys::program_setup_wizard::text;
// The left button is labelled Exit on the first page only; on the other three it reads Go Back and
// leads to the page before.
constexpr ui::Key left_key = keys::program_setup_wizard::exit;
constexpr ui::Key right_key = keys::program_setup_wizard::next;

// Whatever follows the last line feed is added too, so "a\nb\n" gives "a", "b" and "", and an
// empty text gives one empty line. The result is therefore never empty.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Holds the page as a function, so its text is built when the test runs and not during static
// initialization.
struct PageCase {
    std::string (*page)();
    std::string heading;
    std::string closing;
};

// The headings are padded so that the page number ends in column 65, flush with the rule.
const std::vector<PageCase> page_cases = {
    {.page = get_onboarding_1,
     .heading = " Introduction                                               (1/4)",
     .closing = " Click the \"Next\" button to continue."},
    {.page = get_onboarding_2,
     .heading = " License Agreement                                          (2/4)",
     .closing = " Click the \"Agree\" button to continue."},
    {.page = get_onboarding_3,
     .heading = " Like What You See?                                         (3/4)",
     .closing = " Click the \"Next\" button to continue."},
    {.page = get_onboarding_4,
     .heading = " Admin Notice                                               (4/4)",
     .closing = " Click the \"Complete Setup\" button to continue."},
};

TEST(GetOnboarding, EveryPageSitsInTheFrameAndFitsSixtyFiveColumns) {
    for (const PageCase& page : page_cases) {
        SCOPED_TRACE(page.heading);
        const std::string text = page.page();
        ASSERT_NE(text.back(), '\n') << "no line feed follows the last rule";
        const std::vector<std::string> lines = lines_of(text);
        // The frame takes three lines at the top and three at the bottom, so seven means at least
        // one line of text between them. The assertion stops the test before the lines below are
        // read by position.
        ASSERT_GE(lines.size(), 7u);
        EXPECT_EQ(rule.size(), 65u);
        EXPECT_EQ(lines[0], rule);
        EXPECT_EQ(lines[1], page.heading);
        EXPECT_EQ(lines[1].size(), 65u);
        EXPECT_EQ(lines[2], rule);
        EXPECT_EQ(lines[lines.size() - 3], rule);
        EXPECT_EQ(lines[lines.size() - 2], page.closing);
        EXPECT_EQ(lines.back(), rule);
        for (const std::string& line : lines) {
            // Counts characters because size() counts bytes, which would make a line with UTF-8
            // letters outside ASCII look too long. Empty lines are allowed and are spared the
            // check for the leading space.
            EXPECT_LE(count_characters(line), 65u) << line;
            if (!line.empty()) {
                EXPECT_EQ(line[0], ' ') << '"' << line << '"';
            }
        }
    }
}

TEST(GetOnboarding, IntroductionAndAdminNoticeReadLineByLine) {
    const std::vector<std::string> introduction = lines_of(get_onboarding_1());
    // Cutting three lines from each end removes the frame and leaves the body alone.
    EXPECT_EQ(std::vector<std::string>(introduction.begin() + 3, introduction.end() - 3),
              (std::vector<std::string>{
                  " Thank you for downloading Tuckbook, the cash-based snack bar",
                  " manager! It looks like you are running this program for the",
                  " first time. First, please confirm your display is set to at",
                  " least 1920 x 1080, or you will experience visibility issues.",
              }));
    const std::vector<std::string> notice = lines_of(get_onboarding_4());
    EXPECT_EQ(std::vector<std::string>(notice.begin() + 3, notice.end() - 3),
              (std::vector<std::string>{
                  " To access the Admin Control Panel & set Admin Password:",
                  "   1. Copy and paste these instructions if needed.",
                  "   2. Navigate to the \"Info\" window.",
                  "   3. Press the \"End\" key 3 times.",
                  "   4. Enter \"" + get_default_admin_password() + "\" as the Admin Password.",
                  "   5. Navigate to the \"Settings\" window.",
                  "   6. Change Admin Password and save.",
              }));
}

TEST(GetOnboarding, LicensePageLaysOutTheApacheLicenseTerms) {
    const std::vector<std::string> lines = lines_of(get_onboarding_2());
    // The total includes the six lines of the frame, which leaves 207 for the body.
    EXPECT_EQ(lines.size(), 213u);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], " ");
    EXPECT_EQ(lines[5], " Licensed under the Apache License, Version 2.0 (the \"License\");");
    // Looks for a whole line and returns the index of the first match. That is why " Apache
    // License" finds the title and not the longer line that begins with " Licensed under".
    const auto at = [&lines](const std::string& line) {
        const auto found = std::find(lines.begin(), lines.end(), line);
        EXPECT_NE(found, lines.end()) << "missing: " << line;
        return found - lines.begin();
    };
    // The address stands on a line of its own between empty lines.
    const auto address = at(" http://www.apache.org/licenses/LICENSE-2.0");
    EXPECT_EQ(lines[address - 1], "");
    EXPECT_EQ(lines[address + 1], "");
    const auto title = at(" Apache License");
    EXPECT_EQ(lines[title + 1], " Version 2.0, January 2004");
    EXPECT_EQ(lines[title + 2], " http://www.apache.org/licenses/");
    EXPECT_EQ(lines[title + 3], rule);
    EXPECT_EQ(lines[title + 4], " TERMS AND CONDITIONS FOR USE, REPRODUCTION, AND DISTRIBUTION");
    EXPECT_EQ(lines[title + 5], rule);
    EXPECT_LT(at(" 1. Definitions."), at(" 9. Accepting Warranty or Additional Liability. While"));
    // Called for its check alone: the line must be there, wherever it stands.
    at("   \"License\" shall mean the terms and conditions for use,");
    // The conditions of section 4: "a." to "d." indented by three, continued under their text by six.
    const auto condition = at("   a. You must give any other recipients of the Work or");
    EXPECT_EQ(lines[condition + 1], "      Derivative Works a copy of this License; and");
    at("   d. If the Work includes a \"NOTICE\" text file as part of its");
    // The last three lines are the closing frame, so the fourth from the end is the last line of
    // the body.
    EXPECT_EQ(lines[lines.size() - 4], " END OF TERMS AND CONDITIONS");
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("APPENDIX"), std::string::npos) << "the appendix is not part of the page";
    }
}

TEST(GetOnboarding, InvitationBreaksBeforeTheMakersAddress) {
    const std::vector<std::string> lines = lines_of(get_onboarding_3());
    EXPECT_EQ(lines[3], " If you find this software useful, please consider visiting us at");
    // The address must open the line and be followed by more text, so the break comes before it
    // and not after. It is taken from the build's constant, so the test follows a change of
    // address.
    EXPECT_TRUE(lines[4].starts_with(std::string(" ") + TUCKBOOK_MAKER_WEB_ADDRESS + " ")) << lines[4];
    EXPECT_TRUE(lines[lines.size() - 4].ends_with("completely offline and free to use!"));
}

struct WrapCase {
    std::string words;
    std::size_t width, first_indent, rest_indent;
    std::vector<std::string> expected;
};

// The width includes the indent: " aa bb" fills 6 exactly, so "cc" moves on. A word longer than
// the room is cut, "abcdefghij" at width 5 and indent 1 into pieces of 4, and the remainder "ij"
// still takes "k" beside it. An indent of 6 at width 5 leaves no room at all, yet "bb" and "cc"
// are put whole on lines of their own.
TEST(WrapText, FillsGreedilyIndentsAndBreaksOverlongWords) {
    // Runs of spaces and line feeds count as one gap, and no words give no lines. The accented
    // case proves that characters are counted: " ééé" is 4 characters but 7 bytes, so counting
    // bytes would cut the word at width 6.
    const std::vector<WrapCase> cases = {
        {.words = "aa bb cc", .width = 6, .first_indent = 1, .rest_indent = 1, .expected = {" aa bb", " cc"}},
        {.words = "aa bb cc",
         .width = 5,
         .first_indent = 3,
         .rest_indent = 6,
         .expected = {"   aa", "      bb", "      cc"}},
        {.words = "abcdefghij k",
         .width = 5,
         .first_indent = 1,
         .rest_indent = 1,
         .expected = {" abcd", " efgh", " ij k"}},
        {.words = "  spaced   out \n words ",
         .width = 20,
         .first_indent = 1,
         .rest_indent = 1,
         .expected = {" spaced out words"}},
        {.words = "\u00e9\u00e9\u00e9 \u00e9\u00e9",
         .width = 6,
         .first_indent = 1,
         .rest_indent = 1,
         .expected = {" \u00e9\u00e9\u00e9", " \u00e9\u00e9"}},
        {.words = "", .width = 10, .first_indent = 1, .rest_indent = 1, .expected = {}},
    };
    for (const WrapCase& wrap : cases) {
        EXPECT_EQ(wrap_text(wrap.words, wrap.width, wrap.first_indent, wrap.rest_indent), wrap.expected)
            << '"' << wrap.words << "\" in " << wrap.width;
    }
}

// The page showing and the two labels, as the user sees them.
Script on_page(int page) {
    // Pages are numbered from 1 to 4, so both tables are read at page - 1.
    static const char* const labels[][2] = {{"Exit [ESC]", "Next [ENTER]"},
                                            {"Go Back [ESC]", "Agree [ENTER]"},
                                            {"Go Back [ESC]", "Next [ENTER]"},
                                            {"Go Back [ESC]", "Complete Setup [ENTER]"}};
    static std::string (*const texts[])() = {get_onboarding_1, get_onboarding_2, get_onboarding_3,
                                             get_onboarding_4};
    return {expect_text(text_key, texts[page - 1]()), expect_text(left_key, labels[page - 1][0]),
            expect_text(right_key, labels[page - 1][1]),
            check("page " + std::to_string(page) + " shows its first line", [](ui::Window& window) {
                // A page must open at its top even if the one before it was scrolled down.
                auto* area = static_cast<QPlainTextEdit*>(window.widget(text_key));
                EXPECT_EQ(area->verticalScrollBar()->value(), 0);
            })};
}

// Flattens the parts in order, which lets steps written in braces stand beside whole scripts such
// as those of on_page.
Script joined(std::initializer_list<Script> parts) {
    Script all;
    for (const Script& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Used before leaving the long license page; without it the scroll check of the following page
// could pass without proving anything.
const Step scroll_to_end = act("scroll the page to its end", [](ui::Window& window) {
    auto* area = static_cast<QPlainTextEdit*>(window.widget(text_key));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
});

// A script of one step and not a bare step, so it can be a part of joined.
const Script confirm_setup_asked = {
    expect_popup("Confirm Setup",
                 "It is critical you understand these instructions. Are you ready to complete the setup?")};

// Turning a page plays a tick and no pop. The first tick is taken before page 2 is checked, so the
// last list holds the ticks for leaving pages 2, 3 and 4 and then the pop of the question.
TEST(WindowProgramSetupWizard, PassesTheFourPagesInOrderAndCompletes) {
    EXPECT_TRUE(
        run_script(window_program_setup_wizard,
                   joined({{expect_title(ui::main_title("Program Setup Wizard")), expect_sounds({"pop"})},
                           on_page(1),
                           {press(Qt::Key_Return), expect_sounds({"tick"})},
                           on_page(2),
                           {scroll_to_end, click(right_key)},
                           on_page(3),
                           {press(Qt::Key_Return)},
                           on_page(4),
                           {press(Qt::Key_Return)},
                           confirm_setup_asked,
                           {expect_sounds({"tick", "tick", "tick", "pop"}), press(Qt::Key_Return)}})));
}

// Three presses reach page 4, and the fourth asks for confirmation. Escape on the question keeps
// page 4, while Escape on the page itself goes back. The second round repeats the four presses
// from page 1 and confirms with the button instead of Return.
TEST(WindowProgramSetupWizard, GoesBackOnePageAtATimeAndCancelKeepsThePage) {
    EXPECT_TRUE(run_script(
        window_program_setup_wizard,
        joined({{press(Qt::Key_Return), press(Qt::Key_Return), press(Qt::Key_Return)},
                on_page(4),
                {press(Qt::Key_Return)},
                confirm_setup_asked,
                {press(Qt::Key_Escape)},
                on_page(4),
                // The close button goes back like Escape: page 3, then page 2.
                {press(Qt::Key_Escape)},
                on_page(3),
                {close_window()},
                on_page(2),
                {scroll_to_end, click(left_key)},
                on_page(1),
                {press(Qt::Key_Return), press(Qt::Key_Return), press(Qt::Key_Return), press(Qt::Key_Return)},
                confirm_setup_asked,
                {click(keys::popup_general::button_true)}})));
}

// The sounds are the pop of the window, the tick of Escape and the pop of the question. Cancelling
// leaves page 1 as it was. The close button asks the same question, and confirming it ends the
// wizard with false.
TEST(WindowProgramSetupWizard, LeavingPageOneAsksAndCancelStays) {
    const Script confirm_exit_asked = {
        expect_popup("Confirm Exit", "Are you sure you want to exit the program?")};
    EXPECT_FALSE(run_script(window_program_setup_wizard,
                            joined({{press(Qt::Key_Escape)},
                                    confirm_exit_asked,
                                    {expect_sounds({"pop", "tick", "pop"}), press(Qt::Key_Escape)},
                                    on_page(1),
                                    {close_window()},
                                    confirm_exit_asked,
                                    {press(Qt::Key_Return)}})));
}

}  // namespace
