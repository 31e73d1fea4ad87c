/*
 * These tests drive the Admin Control Panel with scripts of steps and judge it by the window state
 * that run_script returns, the sounds played and what is left in the tables. Opening the panel has
 * effects of its own, such as counting low stock and trimming a long History, so a test prepares
 * its rows before it calls run_script. Reading the sounds also takes them from the log, so a later
 * check sees only what was played since. Storage is set up anew before each test, and within one
 * test it carries over from run to run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "admin/admin_control_panel_keys.h"
#include "data/data.h"
#include "testing/test_driver.h"
#include "ui/event_keys.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "windows/store/store_fixture.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

namespace key = keys::admin_control_panel;
const std::string panel_title = ui::main_title("Admin Control Panel");
// One step value serves several places in a script, as the popup is the same whichever way the
// exit was asked for.
const Step confirm_exit_asked =
    expect_popup("Confirm Exit", "Are you sure you want to exit to the welcome window?");

class WindowAdminControlPanel : public testing::Test {
  protected:
    // The row counts below rely on this: History starts empty, so adding 499 rows gives exactly
    // 499.
    void SetUp() override { init_storage(); }
    // Numbering starts from "Row 0" on each call, not from the rows already there. A count of zero
    // adds nothing.
    static void add_history_rows(int count) {
        for (int row = 0; row < count; ++row) {
            HistoryEntry entry;
            entry.mode = "Admin";
            entry.action = "Event";
            entry.description = "Row " + std::to_string(row);
            append_history(entry);
        }
    }
};

TEST_F(WindowAdminControlPanel, DigitKeysAndButtonsOpenTheirWindows) {
    struct Road {
        Qt::Key digit;
        WindowState state;  // the window the panel hands over to
    };
    const std::vector<Road> roads{
        {.digit = Qt::Key_1, .state = WindowState::history},
        {.digit = Qt::Key_2, .state = WindowState::stats},
        {.digit = Qt::Key_3, .state = WindowState::event},
        {.digit = Qt::Key_4, .state = WindowState::users},
        {.digit = Qt::Key_5, .state = WindowState::items},
        {.digit = Qt::Key_6, .state = WindowState::settings},
        {.digit = Qt::Key_7, .state = WindowState::stock},
        {.digit = Qt::Key_8, .state = WindowState::reports},
    };
    // Each turn opens a new panel, since the digit before has already left the last one.
    for (const Road& road : roads) {
        EXPECT_EQ(run_script(window_admin_control_panel, {expect_title(panel_title), press(road.digit)}),
                  road.state);
        // The pop comes from the panel opening and the tick from the digit. Taking the sounds
        // inside the loop keeps one digit's pair out of the next comparison.
        EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"pop", "tick"}))
            << "digit " << road.digit;
    }
    EXPECT_EQ(run_script(window_admin_control_panel, {click(key::items)}), WindowState::items);
    EXPECT_EQ(run_script(window_admin_control_panel, {click(key::history)}), WindowState::history);
    EXPECT_EQ(run_script(window_admin_control_panel, {click(key::stock)}), WindowState::stock);
}

// The line under the buttons counts the items at or below their reorder level, as the panel opens.
TEST_F(WindowAdminControlPanel, SaysHowManyItemsAreLowOnStock) {
    // An empty Value means that no reorder level is set, which differs from level 0: Gum with
    // stock 0 is low at level 0 but is not counted without a level.
    const Value none{};
    const auto level = [](std::int64_t number) { return Value{number}; };
    // In "one at its level" Cola's 5 is above 4, Gum has no level and Tea's 9 equals 9, which
    // makes one item and the singular wording. In "above every level" 5 > 4 and 9 > 8, so the line
    // is empty.
    const struct {
        const char* name;
        std::vector<Value> levels;  // of Cola (stock 5), Gum (stock 0) and Tea (stock 9)
        std::string line;
    } cases[] = {
        {"no levels", {none, none, none}, ""},
        {"one at its level", {level(4), none, level(9)}, "1 item is low on stock."},
        {"all", {level(5), level(0), level(9)}, "3 items are low on stock."},
        {"above every level", {level(4), none, level(8)}, ""},
    };
    store_fixture::add_items({{.id = 1, .name = "Cola", .stock = 5},
                              {.id = 2, .name = "Gum", .stock = 0},
                              {.id = 3, .name = "Tea", .stock = 9}});
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Position 0 stands for ID 1, hence the + 1. Empty levels are written too, or a level from
        // the case before would stay in the table.
        for (std::size_t item = 0; item < test.levels.size(); ++item) {
            set_value_table("Items", "ID", Value{static_cast<std::int64_t>(item + 1)}, "Reorder Level",
                            test.levels[item]);
        }
        EXPECT_EQ(run_script(window_admin_control_panel,
                             {expect_text(key::low_stock, test.line), press(Qt::Key_7)}),
                  WindowState::stock);
    }
}

TEST_F(WindowAdminControlPanel, HiddenTestKeyCountsWithinOnePanel) {
    // Two presses stay on the panel and play a rising series of sounds. If the count outlived the
    // panel, the first 9 of the next run would be the third press and open the test window at
    // once.
    EXPECT_EQ(run_script(window_admin_control_panel,
                         {press(Qt::Key_9), press(Qt::Key_9), expect_title(panel_title),
                          expect_sounds({"pop", "pickaxe_1", "pickaxe_2"}), press(Qt::Key_4)}),
              WindowState::users);
    // A fresh panel counts from 0 again.
    EXPECT_EQ(run_script(window_admin_control_panel,
                         {expect_sounds({"pop"}), press(Qt::Key_9), expect_title(panel_title),
                          expect_sounds({"pickaxe_1"}), press(Qt::Key_9), press(Qt::Key_9)}),
              WindowState::test);
    // The script has already taken "pop" and "pickaxe_1", so just the sounds of the second and
    // third press are left.
    EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"pickaxe_2", "pickaxe_3"}));
}

TEST_F(WindowAdminControlPanel, ExitAsksAndCancelKeepsThePanelOpen) {
    // Escape, the exit button and closing the window each lead to the question. The first two are
    // cancelled, by Escape and by the button, and the third is confirmed. The sounds add up as one
    // pop for the panel, a tick and a pop for each of the three questions, and a tick for each of
    // the two cancels.
    EXPECT_EQ(run_script(window_admin_control_panel,
                         {press(Qt::Key_Escape), confirm_exit_asked, press(Qt::Key_Escape),
                          expect_title(panel_title), click(key::exit), confirm_exit_asked,
                          click(keys::popup_general::button_false), expect_title(panel_title), close_window(),
                          confirm_exit_asked,
                          expect_sounds({"pop", "tick", "pop", "tick", "tick", "pop", "tick", "tick", "pop"}),
                          press(Qt::Key_Return)}),
              WindowState::welcome);
}

TEST_F(WindowAdminControlPanel, TrimsTheHistoryFromFiveHundredRowsAndSaysSo) {
    struct Case {
        int rows;
        bool trimmed;
    };
    // The order matters, as the second case builds on the 499 rows that the first leaves
    // untouched.
    for (const Case& history : {Case{.rows = 499, .trimmed = false}, Case{.rows = 500, .trimmed = true}}) {
        SCOPED_TRACE(history.rows);
        // Adds only the difference: 499 - 0 = 499 rows, then 500 - 499 = 1. The cast keeps the
        // subtraction signed.
        add_history_rows(history.rows - static_cast<int>(get_data_table("History").size()));
        if (history.trimmed) {
            run_script(window_admin_control_panel,
                       {expect_popup("History Cleaned", "History exceeded 500 rows and was trimmed to 120."),
                        // The panel had appeared before the message did.
                        expect_sounds({"pop", "pop"}), press(Qt::Key_Return), expect_title(panel_title),
                        press(Qt::Key_1)});
            const Rows rows = get_data_table("History");
            // An assertion that stops the test, because front() on an empty table would be
            // undefined.
            ASSERT_EQ(rows.size(), 120u);
            // Column 6 is the description. Of 500 rows the first 380, "Row 0" to "Row 379", are
            // gone. "Row 380" to "Row 498" and the single row added last make 119 + 1 = 120.
            EXPECT_EQ(std::get<std::string>(rows.front()[6]), "Row 380") << "the 120 newest remain";
            // Coming back shows no message until the table has grown again.
            EXPECT_EQ(run_script(window_admin_control_panel, {expect_title(panel_title), press(Qt::Key_1)}),
                      WindowState::history);
        } else {
            EXPECT_EQ(run_script(window_admin_control_panel,
                                 {expect_title(panel_title), expect_sounds({"pop"}), press(Qt::Key_1)}),
                      WindowState::history);
            EXPECT_EQ(get_data_table("History").size(), 499u);
        }
    }
}

// The trimmed rows stay in a copy of the database made right before the trim, and only a trim makes one.
TEST_F(WindowAdminControlPanel, ATrimIsPrecededByACopyOfTheWholeLog) {
    // One row below the limit, so this opening must leave no backup folder behind.
    add_history_rows(499);
    run_script(window_admin_control_panel, {expect_title(panel_title), press(Qt::Key_1)});
    EXPECT_FALSE(std::filesystem::exists("Data/Backups"));
    add_history_rows(1);
    run_script(window_admin_control_panel,
               {expect_popup("History Cleaned", "History exceeded 500 rows and was trimmed to 120."),
                press(Qt::Key_Return), press(Qt::Key_1)});
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator("Data/Backups")) {
        copies.push_back(entry.path());
    }
    ASSERT_EQ(copies.size(), 1u);
    // The name holds the time of the run, so only its shape can be compared.
    EXPECT_TRUE(std::regex_match(copies.front().filename().string(),
                                 std::regex(R"(Database \d{4}-\d{2}-\d{2} \d{4}\.db)")))
        << copies.front();
    // The copy takes the live database's place so that get_data_table reads it. The rename must
    // come first, as copy_file refuses a target that exists. Finding 500 rows then proves that the
    // copy was made before the trim.
    const std::filesystem::path live = "Data/Database.db";
    std::filesystem::rename(live, "trimmed.db");
    std::filesystem::copy_file(copies.front(), live);
    EXPECT_EQ(get_data_table("History").size(), 500u);
}

// Without its copy the trim waits for the next opening: nothing is moved, and the panel stays usable.
TEST_F(WindowAdminControlPanel, ATrimWhoseCopyFailsTrimsNothing) {
    add_history_rows(500);
    // A plain file takes the folder's name, so no copy can be put inside it. The temporary stream
    // closes at the end of the statement, before the panel opens.
    std::ofstream("Data/Backups") << "not a folder";
    EXPECT_EQ(
        run_script(window_admin_control_panel,
                   {expect_popup("Backup Failed",
                                 "The backup before this change could not be made, so nothing was changed."),
                    press(Qt::Key_Return), expect_title(panel_title), press(Qt::Key_1)}),
        WindowState::history);
    EXPECT_EQ(get_data_table("History").size(), 500u);
}

TEST_F(WindowAdminControlPanel, TestWindowGoesBackToThePanel) {
    EXPECT_EQ(run_script(window_test, {expect_title(ui::main_title("Test")), expect_sounds({"pop"}),
                                       press(Qt::Key_Escape)}),
              WindowState::admin);
    // The pop was taken inside the script, so only the tick of Escape remains. The runs in the
    // loop below take nothing themselves and therefore leave both sounds.
    EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"tick"}));
    for (const Step& go_back : {close_window(), click(keys::go_back)}) {
        EXPECT_EQ(run_script(window_test, {go_back}), WindowState::admin);
        EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"pop", "tick"}));
    }
}

}  // namespace
