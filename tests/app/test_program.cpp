// program() driven end to end: the start-up, the setup wizard gate and the window state loop.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QStringList>
#include <QStyle>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "admin/settings_keys.h"
#include "admin/users.h"
#include "app/program.h"
#include "data/data.h"
#include "data/journal.h"
#include "entry/welcome_keys.h"
#include "store/store.h"
#include "testing/test_driver.h"
#include "ui/audio_mixer.h"
#include "ui/play_sound.h"
#include "ui/popup_admin_password_keys.h"

using namespace ui::testing;

namespace {

// Plays scripts of key presses and checks through program(), then reads back the settings, tables
// and files that the run left in the Data folder. That folder, relative to the working directory,
// is the state shared by the runs of one test: a second run_script() starts from what the first
// one stored. A test therefore prepares storage before its run, except where the first start
// itself is tested. The setting "Launch Program Setup Wizard" decides whether a script has to
// begin in the wizard or at Welcome.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads the stored setting at each call, so it can be used inside a step as well as after a run.
// std::get throws if the setting does not hold a bool.
bool launch_wizard_setting() {
    return std::get<bool>(get_value_setting("Launch Program Setup Wizard"));
}

// Gives the stored hash, not the password. Compare it through verify_password(), as the tests do,
// and not with ==.
std::string admin_password_setting() {
    return std::get<std::string>(get_value_setting("Admin Password"));
}

// A computer that has been set up before: its books are there and the wizard is done.
void prepare_set_up_computer() {
    // The order matters: a first start leaves the wizard setting on, so it has to be turned off
    // after the storage is created. Otherwise program() would open in the wizard and scripts that
    // expect Welcome would fail at their first step.
    init_storage();
    set_value_setting("Launch Program Setup Wizard", false);
}

// Copies the steps of each part in the order given, so the parts stay usable in other scripts. The
// parts do not check one another: a part has to end in the window where the next one begins.
Script concatenated(std::initializer_list<Script> parts) {
    Script script;
    for (const Script& part : parts) {
        script.insert(script.end(), part.begin(), part.end());
    }
    return script;
}

// Starts with the title check, so a script that ends with it also proves that the steps before led
// back to Welcome. The last Return confirms the question and lets program() return.
const Script exit_from_welcome = {
    expect_title(ui::main_title("Welcome")),
    close_window(),
    expect_popup("Confirm Exit", "Are you sure you want to exit the program?"),
    press(Qt::Key_Return),
};

// The greeting is captured by value because the step runs after this function has returned. A text
// of the window has to equal it as a whole: "Welcome, Ann Lee!" does not match a window that shows
// "Welcome, Ann Lee! (Admin)".
Step expect_greeting(const std::string& greeting) {
    return check("the greeting " + greeting, [greeting](ui::Window& window) {
        const auto texts = window.all_texts();
        if (std::find(texts.begin(), texts.end(), greeting) == texts.end()) {
            throw ScriptFailure("no greeting \"" + greeting + "\" in " + window.title());
        }
    });
}

}  // namespace

TEST(Program, FirstStartCreatesStorageAndLeavingTheWizardWritesNothingSoItRunsAgain) {
    // The test is about creating storage, so it stops here if a Data folder is already present in
    // the working directory.
    ASSERT_FALSE(std::filesystem::exists("Data"));
    std::chrono::steady_clock::time_point sound_started;
    const Script leave_wizard = {
        expect_title(ui::main_title("Program Setup Wizard")),
        check("the start-up's options and audio",
              [](ui::Window&) {
                  // Checked from inside the first window, because the style options and the mixer
                  // belong to the running program; after the run the mixer is expected to be
                  // closed again.
                  if (QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay) != 0) {
                      throw ScriptFailure("tooltips wait before they appear");
                  }
                  // The mixer's start is brought to its end before the question, so that the
                  // answer does not depend on how far the start has got.
                  finish_starting_audio_mixer();
                  if (!is_audio_mixer_open()) {
                      throw ScriptFailure("the audio mixer is not open");
                  }
              }),
        press(Qt::Key_Escape),
        expect_popup("Confirm Exit", "Are you sure you want to exit the program?"),
        press(Qt::Key_Return),
    };
    // A copy, because leave_wizard is run again below without the sound. The new step goes in
    // before the last one: the sound starts while the exit question is open, and the Return that
    // follows closes the program during it.
    Script leave_wizard_during_a_sound = leave_wizard;
    leave_wizard_during_a_sound.insert(
        std::prev(leave_wizard_during_a_sound.end()),
        act("start a sound of 0.9 seconds as the program is left", [&](ui::Window&) {
            play_sound("pickaxe_1");
            // Captured by reference, so the time is still known after the run. A steady clock is
            // used because a change of the system's time cannot shift it.
            sound_started = std::chrono::steady_clock::now();
        }));
    run_script(program, leave_wizard_during_a_sound);
    EXPECT_FALSE(is_audio_mixer_open());
    // A sound still playing when the last window closes is heard whole; it must not be cut on this road.
    EXPECT_GE(std::chrono::steady_clock::now() - sound_started, std::chrono::milliseconds(900));

    // The tables have to exist and be empty. The table's name is added to the message, since one
    // check serves all four.
    for (const char* table : {"Users", "Items", "Notifications", "History"}) {
        EXPECT_TRUE(get_data_table(table).empty()) << table;
    }
    EXPECT_TRUE(launch_wizard_setting());
    // A first start stores the default password by itself, without the wizard being completed.
    EXPECT_TRUE(verify_password(get_default_admin_password(), admin_password_setting()));
    // Kept as raw bytes, so that the comparison after the second run notices any rewriting of the
    // file, even one that leaves the values equal but changes the layout.
    const std::string settings_after_first_start = file_text("Data/Settings.yaml");

    // The same script passes only if the wizard opens again, since its first step expects the
    // wizard's title.
    run_script(program, leave_wizard);
    EXPECT_EQ(file_text("Data/Settings.yaml"), settings_after_first_start);
}

TEST(Program, CompletingTheWizardRestoresTheDefaultAdminPasswordAndTurnsTheWizardOff) {
    init_directory();
    init_settings();
    // Stores a password other than the default. Without this the default would already be in
    // place, and the checks below would pass even if the wizard wrote nothing.
    set_value_setting("Admin Password", hash_password("1234"));

    run_script(program,
               concatenated({
                   {
                       expect_title(ui::main_title("Program Setup Wizard")),
                       press(Qt::Key_Return),  // Next
                       press(Qt::Key_Return),  // Agree
                       press(Qt::Key_Return),  // Next
                       press(Qt::Key_Return),  // Complete Setup
                       expect_popup("Confirm Setup",
                                    "It is critical you understand these instructions. Are you ready "
                                    "to complete the setup?"),
                       press(Qt::Key_Return),
                       expect_title(ui::main_title("Welcome")),
                       check("settings written before the Welcome window",
                             [](ui::Window&) {
                                 // Both settings are read while Welcome is open, so writing them
                                 // only as the program ends would fail here.
                                 if (launch_wizard_setting() || !verify_password(get_default_admin_password(),
                                                                                 admin_password_setting())) {
                                     throw ScriptFailure("the wizard's settings were not written");
                                 }
                             }),
                   },
                   exit_from_welcome,
               }));
    // The other half of the check made at Welcome: the default password works, and the earlier one
    // no longer does.
    EXPECT_FALSE(verify_password("1234", admin_password_setting()));
    // Journaled with what it set, the password only as set.
    Rows entries;
    // The journal gives its newest row first, so inserting each row at the front puts the entries
    // in the order in which they were made. The first three columns are skipped, and the
    // comparison covers the five from the fourth on.
    for (const Row& row : get_data_journal()) {
        entries.insert(entries.begin(), Row(row.begin() + 3, row.end()));
    }
    const Value admin{std::string("Admin")};
    const Value setting_set{std::string("Setting Set")};
    // The whole list is compared, so an extra entry would fail as well. The password "1234" stored
    // by the test itself is not among the entries: a plain set_value_setting() adds none.
    EXPECT_EQ(entries, (Rows{{admin, setting_set, std::string("Admin Password"), Value{}, Value{}},
                             {admin, setting_set, std::string("Launch Program Setup Wizard"),
                              std::string("True"), std::string("False")},
                             {admin, std::string("Setup Wizard Completed"),
                              std::string("Program Setup Wizard"), Value{}, Value{}}}));

    // The next start goes straight to the Welcome window.
    run_script(program, exit_from_welcome);
}

TEST(Program, CancellingTheWizardsQuestionsKeepsItOpen) {
    init_directory();
    init_settings();
    // After the first cancel the wizard is still on its first page, so four Returns are needed to
    // reach "Confirm Setup". Cancelling that question keeps the last page: of the two Returns that
    // follow, one asks again and the other confirms.
    run_script(program, concatenated({
                            {
                                press(Qt::Key_Escape),
                                expect_popup("Confirm Exit", "Are you sure you want to exit the program?"),
                                press(Qt::Key_Escape),  // Cancel
                                expect_title(ui::main_title("Program Setup Wizard")),
                                press(Qt::Key_Return),
                                press(Qt::Key_Return),
                                press(Qt::Key_Return),
                                press(Qt::Key_Return),
                                press(Qt::Key_Escape),  // Cancel in "Confirm Setup"
                                expect_title(ui::main_title("Program Setup Wizard")),
                                press(Qt::Key_Return),
                                press(Qt::Key_Return),
                            },
                            exit_from_welcome,
                        }));
    // The second, confirmed attempt counts as completing the wizard, whatever was cancelled before
    // it.
    EXPECT_FALSE(launch_wizard_setting());
}

TEST(Program, WelcomeToInfoAndBackToWelcomeThenExit) {
    prepare_set_up_computer();
    // Nobody is logged in on this road, so Escape leaves Info without a question and the next step
    // already expects Welcome.
    run_script(program, concatenated({
                            {
                                expect_title(ui::main_title("Welcome")),
                                press(Qt::Key_End),
                                expect_title(ui::main_title("Info")),
                                press(Qt::Key_Escape),
                            },
                            exit_from_welcome,
                        }));
}

// A start with a backup due makes the day's copy beside the Welcome window.
TEST(Program, TheDaysCopyIsMadeByTheEndOfTheRun) {
    prepare_set_up_computer();
    // Only opens and leaves the program. The folder is read as soon as run_script() returns, so
    // the copy has to be finished by then, however short the run was.
    run_script(program, exit_from_welcome);
    std::vector<std::string> copies;
    // The iterator throws if the folder does not exist, which fails the test just as a missing
    // copy does.
    for (const auto& entry : std::filesystem::directory_iterator("Data/Backups")) {
        copies.push_back(entry.path().filename().string());
    }
    // An assertion that stops the test, because front() on an empty vector is undefined. Exactly
    // one copy is expected for one start.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies.front().starts_with("Database ")) << copies.front();
    EXPECT_TRUE(copies.front().ends_with(".db")) << copies.front();
}

TEST(Program, TheProfileWindowServesTheStoresUserAndLeadsBackToTheSameStore) {
    prepare_set_up_computer();
    init_users();
    // Two users are stored, so that a Store opened for the wrong one would show in the greeting.
    append_users("Alice", "Smith", "alice", "secret");
    append_users("Bob", "Jones", "bob", "hunter2");

    // Used before and after the Profile window: the title "Store" alone would not tell whose Store
    // has been opened again.
    const Step store_of_alice = expect_greeting("Welcome, Alice Smith!");
    run_script(program, concatenated({
                            {
                                type(keys::welcome::username, "alice"),
                                type(keys::welcome::password, "secret"),
                                press(Qt::Key_Return),
                                expect_title(ui::main_title("Store")),
                                store_of_alice,
                                press(Qt::Key_End),
                                expect_title(ui::main_title("Profile")),
                                press(Qt::Key_Escape),
                                expect_title(ui::main_title("Store")),
                                store_of_alice,
                                // The Profile button exists in "user" mode only.
                                check("user mode",
                                      [](ui::Window& window) {
                                          // An admin's Store of the same user would have the same
                                          // title, so the button is what tells the two modes
                                          // apart.
                                          if (!window.has(keys::store::button_profile)) {
                                              throw ScriptFailure("the Store is not in user mode");
                                          }
                                      }),
                                press(Qt::Key_Escape),
                                expect_popup("Confirm Log Out", "Are you sure you want to log out?"),
                                press(Qt::Key_Return),
                            },
                            exit_from_welcome,
                        }));
}

namespace {

// From the Welcome window through Info's hidden key and the admin password to the panel.
Script to_admin_panel() {
    // Does not check for Welcome first, so the script before it has to have ended there, or the
    // run has to start there. It expects the panel straight after the password, which rules it out
    // where a popup comes up in between.
    return {
        press(Qt::Key_End),    expect_title(ui::main_title("Info")),
        press(Qt::Key_End),    press(Qt::Key_End),
        press(Qt::Key_End),    type(keys::admin_password::password, get_default_admin_password()),
        press(Qt::Key_Return), expect_title(ui::main_title("Admin Control Panel")),
    };
}

// Ends with the confirming Return and does not check the window that follows; exit_from_welcome,
// which the tests put after it, does.
const Script panel_to_welcome = {
    press(Qt::Key_Escape),
    expect_popup("Confirm Exit", "Are you sure you want to exit to the welcome window?"),
    press(Qt::Key_Return),
};

}  // namespace

// A day's copy that cannot be made leaves the counter selling: the failure goes to the crash-log folder, and
// the Admin Control Panel tells the administrator, once in this start.
TEST(Program, ADaysCopyThatFailsLeavesTheProgramRunningAndIsToldOnceAtThePanel) {
    prepare_set_up_computer();
    // A plain file takes the folder's name, so the folder cannot be created and the backup has to
    // fail. Data must exist by now for the file to be written, hence the order. The temporary
    // stream closes at the end of this statement, before the program starts.
    std::ofstream("Data/Backups") << "a file where the folder belongs";
    // Sends crash logs to the Data folder, where the step below looks for them.
    setenv(crash_logs_in_data_variable, "1", 1);
    std::string crash_log;
    // Keeps the log's text in crash_log, captured by reference, so that its wording can be checked
    // after the run.
    const Step backup_failed = check("the backup's failure in the crash log", [&crash_log](ui::Window&) {
        // The backup is made beside the Welcome window, so its failure may come at any moment
        // after the start. The step looks every 10 milliseconds and gives up after 20 seconds; it
        // goes on as soon as a log is found, so the long limit costs nothing when the program
        // works.
        const auto give_up_at = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < give_up_at) {
            for (const auto& entry : std::filesystem::directory_iterator("Data")) {
                if (entry.path().filename().string().starts_with("Crash Log ")) {
                    crash_log = file_text(entry.path());
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        throw ScriptFailure("no crash log was written for the backup");
    });
    const Step back_at_panel = expect_title(ui::main_title("Admin Control Panel"));
    // The way to the panel is written out because "Backup Failed" comes between the password and
    // the panel, where to_admin_panel() would already expect the panel's title. The visit to
    // History then brings the panel up a second time; back_at_panel straight after Escape shows
    // that the message is not repeated.
    run_script(
        program,
        concatenated({
            {expect_title(ui::main_title("Welcome")), backup_failed, press(Qt::Key_End),
             expect_title(ui::main_title("Info")), press(Qt::Key_End), press(Qt::Key_End), press(Qt::Key_End),
             type(keys::admin_password::password, get_default_admin_password()), press(Qt::Key_Return),
             expect_popup("Backup Failed", "Today's backup failed because its folder cannot be written."),
             press(Qt::Key_Return), back_at_panel, press(Qt::Key_1), expect_title(ui::main_title("History")),
             press(Qt::Key_Escape), back_at_panel},
            panel_to_welcome,
            exit_from_welcome,
        }));
    // The variable belongs to the whole process, so leaving it set would also redirect the crash
    // logs of tests that run later.
    unsetenv(crash_logs_in_data_variable);
    EXPECT_TRUE(crash_log.starts_with("The day's backup could not be made")) << crash_log;
    // The log has to name the folder, so that its reader can tell where the backup failed.
    EXPECT_NE(crash_log.find("Data/Backups"), std::string::npos) << crash_log;
}

// Every admin state runs its window, and each goes back to a fresh panel by Escape and by its close button.
TEST(Program, ThePanelLeadsToTheTestWindowAndEachOfTheSixAdminWindowsAndBack) {
    prepare_set_up_computer();
    const Step back_at_panel = expect_title(ui::main_title("Admin Control Panel"));
    // The Test window has no single key: 9 has to be pressed three times. The walk starts with it
    // and grows in the loop below.
    Script walk = then(to_admin_panel(), {
                                             press(Qt::Key_9),
                                             press(Qt::Key_9),
                                             press(Qt::Key_9),
                                             expect_title(ui::main_title("Test")),
                                             press(Qt::Key_Escape),
                                             back_at_panel,
                                         });
    struct AdminWindow {
        Qt::Key digit;     // the panel's key for it
        std::string name;  // as its title names it
    };
    const std::vector<AdminWindow> windows{
        {.digit = Qt::Key_1, .name = "History"}, {.digit = Qt::Key_2, .name = "Stats"},
        {.digit = Qt::Key_3, .name = "Event"},   {.digit = Qt::Key_4, .name = "Users"},
        {.digit = Qt::Key_5, .name = "Items"},   {.digit = Qt::Key_6, .name = "Settings"},
    };
    // Adds eight steps for each window: its digit opens it twice, once to be left by Escape and
    // once by the close button. The title check after each opening catches a digit that leads to
    // the wrong window.
    for (const AdminWindow& window : windows) {
        walk = then(walk, {
                              press(window.digit),
                              expect_title(ui::main_title(window.name)),
                              press(Qt::Key_Escape),
                              back_at_panel,
                              press(window.digit),
                              expect_title(ui::main_title(window.name)),
                              close_window(),
                              back_at_panel,
                          });
    }
    // All the visits are made in one run of the program, so a window that left the panel unusable
    // would fail the visit after it.
    run_script(program, concatenated({walk, panel_to_welcome, exit_from_welcome}));
}

TEST(Program, TheSetupWizardTurnedOnInSettingsRunsAtTheNextStart) {
    prepare_set_up_computer();
    // The first Return sets the value picked and the second closes the message; Escape then leaves
    // Settings. The run goes on to Welcome as usual, so turning the wizard on has no effect on the
    // program that is already running.
    run_script(program, concatenated({
                            to_admin_panel(),
                            {
                                press(Qt::Key_6),
                                expect_title(ui::main_title("Settings")),
                                pick(keys::settings::launch_configuration, "True"),
                                press(Qt::Key_Return),
                                expect_popup("Launch Program Setup Wizard Set",
                                             "The setup wizard preference has been set to \"True\"."),
                                press(Qt::Key_Return),
                                press(Qt::Key_Escape),
                                expect_title(ui::main_title("Admin Control Panel")),
                            },
                            panel_to_welcome,
                            exit_from_welcome,
                        }));
    EXPECT_TRUE(launch_wizard_setting());
    // The setting was off before the first run, so the wizard opening here comes from the choice
    // made in the Settings window.
    run_script(program, {
                            expect_title(ui::main_title("Program Setup Wizard")),
                            press(Qt::Key_Escape),
                            expect_popup("Confirm Exit", "Are you sure you want to exit the program?"),
                            press(Qt::Key_Return),
                        });
}

TEST(Program, ThePanelOpensTheItemsWindowWhichLeadsBackToThePanel) {
    prepare_set_up_computer();
    run_script(program, concatenated({
                            to_admin_panel(),
                            {
                                press(Qt::Key_5),
                                expect_title(ui::main_title("Items")),
                                press(Qt::Key_Escape),
                                expect_title(ui::main_title("Admin Control Panel")),
                            },
                            panel_to_welcome,
                            exit_from_welcome,
                        }));
}

TEST(Program, AdminRecordsAPaymentBuysAsTheUserAndComesBackToTheUsersWindow) {
    prepare_set_up_computer();
    init_storage();
    append_users("Ann", "Lee", "ann", "secret");
    // Ann starts with a debt of 4.00. The values are written as a double here and as std::int64_t
    // for the ID and the stock, so that each Value holds the type meant for its column.
    set_value_table("Users", "Username", Value{std::string("ann")}, "Balance", Value{-4.0});
    append_items();  // ID 1, "New Item 1"
    set_value_table("Items", "ID", Value{std::int64_t{1}}, "Price", Value{1.25});
    set_value_table("Items", "ID", Value{std::int64_t{1}}, "Stock", Value{std::int64_t{5}});

    const Step users_window = expect_title(ui::main_title("Users"));
    const Step ann_owes_nothing_after_paying_and_buying =
        check("the table shows Ann's balance after the payment and the purchase", [](ui::Window& window) {
            // The Users window is opened anew after the Store, so the search for "ann" made before
            // must not have left a selection.
            if (window.text_of(keys::users::selection) != "None") {
                throw ScriptFailure("the Users window opened with a selection");
            }
            const auto* view = qobject_cast<QAbstractItemView*>(window.widget(keys::users::table));
            // Read through the view's model, so it is the text shown to the administrator and not
            // the stored number. Ann is the only user, hence row 0; column 6 holds the balance.
            const std::string balance = view->model()->index(0, 6).data().toString().toStdString();
            if (balance != "$4.75") {
                throw ScriptFailure("Ann's balance shows as " + balance);
            }
        });
    // The balance can be followed through the script: -4.00 + 10.00 = 6.00, which the Store shows
    // as Ann's money, and 6.00 - 1.25 = 4.75, which the Users table shows after the purchase. The
    // search for "new" finds "New Item 1", and one item is the quantity bought when none is typed.
    run_script(program,
               concatenated({
                   to_admin_panel(),
                   {
                       press(Qt::Key_4),
                       users_window,
                       type(keys::users::search, "ann"),
                       pick(keys::users::property, "Payment"),
                       type(keys::users::value, "10"),
                       press(Qt::Key_Return),
                       expect_popup("Confirm Payment", "Add $10.00 to the selected user's balance?"),
                       press(Qt::Key_Return),
                       expect_popup("Payment Accepted", "$10.00 was added to the selected user's balance."),
                       press(Qt::Key_Return),
                       press(Qt::Key_End),  // Log In
                       expect_title(ui::main_title("Store")),
                       expect_greeting("Welcome, Ann Lee! (Admin)"),
                       expect_text(keys::store::money, "$6.00"),
                       type(keys::store::search, "new"),
                       press(Qt::Key_Return),
                       expect_popup("Confirm Purchase", "Purchase x 1 \"New Item 1\" for $1.25?"),
                       press(Qt::Key_Return),
                       press(Qt::Key_Return),  // Purchase Complete
                       press(Qt::Key_Escape),  // leaving an admin's Store asks nothing
                       users_window,
                       ann_owes_nothing_after_paying_and_buying,
                       press(Qt::Key_Escape),
                       expect_title(ui::main_title("Admin Control Panel")),
                   },
                   panel_to_welcome,
                   exit_from_welcome,
               }));
    // The payment message waits for Ann's own next log-in.
    const Rows notifications = get_notifications("ann");
    // Stops the test before notifications[0] is read from an empty list.
    ASSERT_EQ(notifications.size(), 1U);
    EXPECT_EQ(notifications[0][3], Value{std::string("$10.00 has been added to your balance.")});
    // One row for the payment and one for the purchase.
    EXPECT_EQ(get_data_table("History").size(), 2U);
}

TEST(Program, AFailureInsideAWindowLeavesProgramWithTheMixerClosed) {
    prepare_set_up_computer();
    // The file is damaged from inside the script because program() reads the settings at its
    // start; damaged earlier, it would fail before any window opened. The bracket that is never
    // closed makes the text invalid YAML.
    const Script script = {
        expect_title(ui::main_title("Welcome")),
        act("damage the settings file",
            [](ui::Window&) { std::ofstream("Data/Settings.yaml") << "Guest Mode Enabled: [unclosed\n"; }),
        press(Qt::Key_PageDown),  // Guest Log In reads the damaged file
    };
    // Three endings are told apart. Returning normally is a failure, and so is a ScriptFailure,
    // which means that a step went wrong. It is caught first, so that it is not taken for the
    // expected error. Any other exception has to name the settings file.
    try {
        run_script(program, script);
        FAIL() << "the damaged settings file must end the program";
    } catch (const ScriptFailure& failure) {
        FAIL() << "the failure was not raised by the window: " << failure.what();
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("Settings.yaml"), std::string::npos) << error.what();
    }
    // The mixer has to be closed on this road too, where program() is left by an exception and not
    // by a return.
    EXPECT_FALSE(is_audio_mixer_open());
}

TEST(Program, LoadFontRegistersTheEmbeddedFamiliesAndRefusesOtherBytes) {
    load_font(assets::roboto_regular);
    load_font(assets::roboto_mono_regular);
    // Asked only after both fonts are loaded, because the list holds the families known at the
    // time of the call.
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains("Roboto"));
    EXPECT_TRUE(families.contains("Roboto Mono"));

    static const unsigned char not_a_font[] = "not a TrueType font";
    // The same array is tried twice: with its full size of 20 bytes, 19 characters and the closing
    // zero, and with a size of 0. Text that is no font and empty input both have to throw, and the
    // size in the message tells which case failed.
    for (const assets::EmbeddedAsset& font :
         {assets::EmbeddedAsset{not_a_font, sizeof not_a_font}, assets::EmbeddedAsset{not_a_font, 0}}) {
        EXPECT_THROW(load_font(font), std::runtime_error) << font.size;
    }
}
