/*
 * Drives window_info through scripts of key presses, clicks and typed text, and checks the titles,
 * sounds and popups along the way and the WindowState that ends the run. The fixture first sets up
 * the directory, settings and attempt storage and loads the embedded fonts. Most of the tests turn
 * on one piece of state, the number of End presses since the window opened or last asked for the
 * admin password: the third press opens the prompt. Sounds are taken off the list as they are
 * checked, so an expected list holds just what played since the check before it.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <cmath>
#include <cstdint>
#include <string>

#include "assets/assets.h"
#include "data/data.h"
#include "entry/info_keys.h"
#include "testing/test_driver.h"
#include "ui/event_keys.h"
#include "ui/play_sound.h"
#include "ui/popup_admin_password_keys.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

// Built during static initialization, before any SetUp has run, so main_title must work without
// the directory or settings being set up.
const std::string info_title = ui::main_title("Info");
const std::string donate_title = ui::main_title("Donate");

class WindowInfo : public testing::Test {
  protected:
    void SetUp() override {
        init_directory();
        init_settings();
        init_attempts();
        // The real fonts, so the text box is measured as the program shows it.
        for (const assets::EmbeddedAsset* font : {&assets::roboto_regular, &assets::roboto_mono_regular}) {
            // fromRawData wraps the embedded bytes without copying them, so the asset's data must
            // stay in place for as long as Qt uses the array.
            QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char*>(font->data), static_cast<qsizetype>(font->size)));
        }
    }
};

// Each press plays the next harp note, harp_1 to harp_3, which lets a script tell from the sounds
// how far the count has come.
const Step access_key = press(Qt::Key_End);

// The text box holds its 68 characters a line and 15 whole lines, so no rule line is cut at the right.
const Step whole_lines_shown = check("the info text shows whole lines", [](ui::Window& window) {
    auto* area = static_cast<QPlainTextEdit*>(window.widget(keys::info::info_text));
    // A maximum of 0 means there is nothing to scroll to sideways.
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    // The spacing is rounded up before it is multiplied, which asks for slightly more room than
    // the bare product: a spacing of 18.4 needs 15 * 19 = 285 pixels, not 276.
    EXPECT_GE(area->viewport()->height(), 15 * std::ceil(QFontMetricsF(area->font()).lineSpacing()));
});

TEST_F(WindowInfo, ShowsTheInfoTextAndGoesBackToWelcome) {
    EXPECT_EQ(run_script(window_info, {expect_title(info_title), expect_sounds({"pop"}),
                                       expect_text(keys::info::info_text, get_info()), whole_lines_shown,
                                       press(Qt::Key_Escape)}),
              WindowState::welcome);
    // The script already took the opening pop, so the tick of leaving is left alone here. The two
    // runs below check no sounds inside the script and so leave both.
    EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"tick"}));
    EXPECT_EQ(run_script(window_info, {click(keys::go_back)}), WindowState::welcome);
    EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"pop", "tick"}));
    EXPECT_EQ(run_script(window_info, {close_window()}), WindowState::welcome);
    EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"pop", "tick"}));
}

// The refusal adds a tick for submitting the prompt, a pop for the popup and a tick for closing
// it. The next two presses then play harp_1 and harp_2 and stay on Info, which shows the count
// began again from zero.
TEST_F(WindowInfo, ThirdAccessKeyAsksForThePasswordAndARefusalNeedsThreeMorePresses) {
    const WindowState result =
        run_script(window_info, {
                                    access_key,
                                    access_key,
                                    expect_title(info_title),
                                    access_key,
                                    expect_title("Enter Admin Password"),
                                    expect_sounds({"pop", "harp_1", "harp_2", "harp_3", "pop"}),
                                    type(keys::admin_password::password, "wrong"),
                                    press(Qt::Key_Return),
                                    expect_popup("Invalid Input", "The password entered is invalid."),
                                    press(Qt::Key_Return),
                                    expect_title(info_title),
                                    // The count started again before the prompt opened.
                                    access_key,
                                    access_key,
                                    expect_title(info_title),
                                    expect_sounds({"tick", "pop", "tick", "harp_1", "harp_2"}),
                                    access_key,
                                    expect_title("Enter Admin Password"),
                                    type(keys::admin_password::password, get_default_admin_password()),
                                    press(Qt::Key_Return),
                                });
    EXPECT_EQ(result, WindowState::admin);
}

TEST_F(WindowInfo, APausedAdminPasswordIsRefusedEvenWhenRight) {
    // The clock stands still at the moment of the failures, so the wait cannot run down while the
    // script types. Three failures give a wait of 1 second and the fourth doubles it, hence the 2
    // seconds in the popup.
    set_attempt_clock([] { return std::int64_t{5000}; });
    for (int failure = 0; failure < 4; ++failure) {
        add_failed_attempt("admin", 5000);
    }
    EXPECT_EQ(
        run_script(window_info,
                   {access_key, access_key, access_key,
                    type(keys::admin_password::password, get_default_admin_password()), press(Qt::Key_Return),
                    expect_popup("Too Many Attempts", "Please wait 2 seconds before trying again."),
                    press(Qt::Key_Return), expect_title(info_title), press(Qt::Key_Escape)}),
        WindowState::welcome);
}

// Return on Info opens the donate window, and Return there leads back. Escape and a click on the
// code change nothing and play nothing, hence the empty sound list. The two presses made before
// the visit still count, so the next one plays harp_3 and opens the prompt. Cancelling the prompt
// starts again at harp_1. At the end close_window also leads from the donate window back to Info.
TEST_F(WindowInfo, DonateWindowClosesOnlyByReturnAndLeavesTheCountAlone) {
    const WindowState result =
        run_script(window_info, {
                                    access_key,
                                    access_key,
                                    press(Qt::Key_Return),
                                    expect_title(donate_title),
                                    expect_sounds({"pop", "harp_1", "harp_2", "tick", "pop"}),
                                    // Escape is not bound in the donate window.
                                    press(Qt::Key_Escape),
                                    expect_title(donate_title),
                                    click(keys::donate::qr_code),
                                    expect_title(donate_title),
                                    expect_sounds({}),
                                    press(Qt::Key_Return),
                                    expect_title(info_title),
                                    expect_sounds({"tick"}),
                                    // The visit did not reset the count: the next press is the third.
                                    access_key,
                                    expect_title("Enter Admin Password"),
                                    expect_sounds({"harp_3", "pop"}),
                                    press(Qt::Key_Escape),
                                    expect_title(info_title),
                                    access_key,
                                    expect_sounds({"tick", "harp_1"}),
                                    click(keys::info::donate),
                                    close_window(),
                                    expect_title(info_title),
                                    press(Qt::Key_Escape),
                                });
    EXPECT_EQ(result, WindowState::welcome);
}

TEST_F(WindowInfo, CountStartsAgainWhenTheWindowReopens) {
    // If the two presses here carried over, the first press of the second run would be the third
    // and open the prompt. The sounds of this run are not taken, so the lone pop expected next
    // relies on run_script starting with an empty list.
    EXPECT_EQ(run_script(window_info, {access_key, access_key, press(Qt::Key_Escape)}), WindowState::welcome);
    EXPECT_EQ(
        run_script(window_info, {expect_sounds({"pop"}), access_key, access_key, expect_title(info_title),
                                 expect_sounds({"harp_1", "harp_2"}), press(Qt::Key_Escape)}),
        WindowState::welcome);
}

}  // namespace
