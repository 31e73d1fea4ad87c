/*
 * Drives the administrator's Settings window with scripted keys and checks the popups it shows,
 * the fields and focus it leaves, and what ends up in the settings file. A script is put together
 * from small parts: typed passwords, a retyped debt, the Return that saves, and the expected
 * popups, each closed with Return. Each test first builds storage in the Data folder under the
 * working directory, and those that loop over cases remove it again so that one case cannot affect
 * the next. Comparing the bytes of the settings file before and after shows that a refused, failed
 * or abandoned Save stored nothing.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "admin/settings_keys.h"
#include "common/popup_seen.h"
#include "data/data.h"
#include "data/database.h"
#include "data/journal.h"
#include "data/settings_file.h"
#include "entry/admin_password.h"
#include "testing/test_driver.h"
#include "ui/popup_admin_password_keys.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

// The names of the window's own fields. The admin password prompt has its separate keys, which are
// written out in full where they are used.
constexpr ui::Key new_password = keys::settings::new_password;
constexpr ui::Key confirm_password = keys::settings::confirm_password;
constexpr ui::Key max_user_debt = keys::settings::max_user_debt;
constexpr ui::Key guest_mode = keys::settings::guest_mode;
constexpr ui::Key launch_configuration = keys::settings::launch_configuration;

using tests::Popup;
// What a Save can report. One Save may show several of these in a row, so the tests list them in
// the order they must appear.
const Popup no_change{.title = "No Change", .text = "No changes have been made to settings."};
const Popup password_blank{.title = "Incomplete Form",
                           .text = "Both password fields must be filled to set the new password."};
const Popup password_space{.title = "Invalid Input", .text = "The new password must not contain any spaces."};
const Popup password_mismatch{.title = "Invalid Input",
                              .text = "The new password and new password confirmation must match."};
const Popup password_same{.title = "Invalid Input", .text = "The new password entered is already in use."};
const Popup password_changed{.title = "Admin Password Set", .text = "The new password has been set."};
const Popup debt_blank{.title = "Incomplete Form", .text = "The max user debt must not be left blank."};
const Popup debt_invalid{.title = "Invalid Input", .text = "The max user debt must be a dollar amount."};
const Popup debt_low{.title = "Invalid Input", .text = "The max user debt must be above zero."};
// The amount is the one the window shows after storing, not the one typed: 45 is reported as
// $45.00.
Popup debt_changed(const std::string& amount) {
    return {.title = "Max User Debt Set", .text = "The max user debt has been set to " + amount + "."};
}
// The choice is the combo's text, "True" or "False", while the setting itself is stored as a bool.
Popup guest_changed(const std::string& choice) {
    return {.title = "Guest Mode Enabled Set",
            .text = "The guest mode preference has been set to \"" + choice + "\"."};
}
Popup launch_changed(const std::string& choice) {
    return {.title = "Launch Program Setup Wizard Set",
            .text = "The setup wizard preference has been set to \"" + choice + "\"."};
}

// A computer set up before: the wizard is off, guests are not let in, the debt limit is $30.00.
void init_settings_window() {
    // The storage must be there before a setting can be changed in it. The tests also rely on the
    // admin password it starts with, 7061, which they expect to be refused as already in use.
    init_storage();
    set_value_setting("Launch Program Setup Wizard", false);
}

// The raw bytes, so that even a rewrite with the same values but another layout would be noticed.
// A missing file reads as an empty string.
std::string settings_file() {
    std::ifstream file("Data/Settings.yaml", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Gives the text as stored, a hash or plain text, so it goes through verify_password() unless the
// stored form itself is being tested. A setting that holds something other than text makes
// std::get throw.
std::string stored_admin_password() {
    return std::get<std::string>(get_value_setting("Admin Password"));
}

// Chains the parts in the order given, so that steps listed in braces can be mixed with the
// scripts that popups() and typed_passwords() return.
Script joined(std::initializer_list<Script> parts) {
    Script script;
    for (const Script& part : parts) {
        script.insert(script.end(), part.begin(), part.end());
    }
    return script;
}

// Each popup is expected and then closed with Return, which lets the next one come up, so the
// order of the list is part of the test.
Script popups(const std::vector<Popup>& shown) {
    Script script;
    for (const auto& [title, text] : shown) {
        script.push_back(expect_popup(title, text));
        script.push_back(press(Qt::Key_Return));
    }
    return script;
}

// An empty text adds no step at all, so that field is left as the window has it. This is how the
// cases leave one of the two fields blank.
Script typed_passwords(const std::string& typed_new, const std::string& typed_confirm) {
    Script script;
    if (!typed_new.empty()) {
        script.push_back(type(new_password, typed_new));
    }
    if (!typed_confirm.empty()) {
        script.push_back(type(confirm_password, typed_confirm));
    }
    return script;
}

// While it lives, no file of this process may grow past `bytes`: a write beyond fails as on a full disk
// (EFBIG, with the signal that would end the process ignored).
class FileSizeLimit {
  public:
    // The signal is ignored here, before the body lowers the limit, so there is no moment at which
    // a write over the limit would end the process.
    explicit FileSizeLimit(rlim_t bytes) : signal_before_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        // Only the soft limit is lowered. The hard limit keeps its value, because a process
        // without privileges could not raise it again afterwards.
        const rlimit limit{.rlim_cur = bytes, .rlim_max = before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // A copy would restore the limit and the signal a second time, perhaps while the original is
    // still meant to hold them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Undoes the constructor in reverse: the limit goes back up first, and only then may the
    // signal act again.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_before_);
    }

  private:
    // The handling that was in force before, kept for the destructor to put back.
    void (*signal_before_)(int);
    rlimit before_{};
};

// Replaces the whole amount within one step: the field opens holding the stored amount, so it is
// emptied before the typing. An empty text leaves the field blank.
Step retype_debt(const std::string& text) {
    return act("retype \"" + text + "\" as the max user debt", [text](ui::Window& window) {
        window.set_text(max_user_debt, "");
        type(max_user_debt, text).action(window);
    });
}

}  // namespace

TEST(WindowSettings, OpensOnTheStoredSettingsAndSavingNothingSaysNoChange) {
    init_settings_window();
    // Taken before the window opens, so a write made by merely opening it would be caught too.
    const std::string before = settings_file();
    // "30" is compared with the stored $30.00 as an amount and not as text, so it is no change,
    // and the field goes back to the usual form. Picking what a combo already holds answers with
    // "nope" instead of "tick".
    const WindowState result =
        run_script(window_settings, joined({
                                        {
                                            expect_title(ui::main_title("Settings")),
                                            expect_text(new_password, ""),
                                            expect_text(confirm_password, ""),
                                            expect_text(max_user_debt, "$30.00"),
                                            expect_text(guest_mode, "False"),
                                            expect_text(launch_configuration, "False"),
                                            expect_focus(new_password),
                                            expect_sounds({"pop"}),
                                            // Picking what a combo holds changes nothing.
                                            pick(guest_mode, "False"),
                                            pick(launch_configuration, "False"),
                                            expect_sounds({"nope", "nope"}),
                                            // The current amount typed another way.
                                            retype_debt("30"),
                                            press(Qt::Key_Return),
                                        },
                                        popups({no_change}),
                                        {
                                            expect_focus(new_password),
                                            expect_text(max_user_debt, "$30.00"),
                                            close_window(),
                                        },
                                    }));
    // Closing the window leads to the same state as going back.
    EXPECT_EQ(result, WindowState::admin);
    EXPECT_EQ(settings_file(), before);
}

TEST(WindowSettings, PasswordChecksAreReportedAndStoreNothing) {
    struct Case {
        std::string typed_new, typed_confirm;
        std::vector<Popup> shown;
    };
    // Faults add up, and each gets its own popup: "43 21" with nothing in the second field is both
    // incomplete and has a space. A blank field is not also reported as a mismatch, whereas "43
    // 21" against "4321" gives the space and then the mismatch.
    const std::vector<Case> cases{
        {.typed_new = "4321", .typed_confirm = "", .shown = {password_blank}},
        {.typed_new = "", .typed_confirm = "4321", .shown = {password_blank}},
        {.typed_new = "43 21", .typed_confirm = "43 21", .shown = {password_space}},
        {.typed_new = "43 21", .typed_confirm = "", .shown = {password_blank, password_space}},
        {.typed_new = "43 21", .typed_confirm = "4321", .shown = {password_space, password_mismatch}},
        {.typed_new = "4321", .typed_confirm = "1234", .shown = {password_mismatch}},
        {.typed_new = "7061", .typed_confirm = "7061", .shown = {password_same}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure's message, since all of them run through the same lines.
        SCOPED_TRACE(c.typed_new + " / " + c.typed_confirm);
        init_settings_window();
        const std::string before = settings_file();
        // Whatever the fault, both password fields are emptied and the focus returns to the first,
        // so that the password is typed again from the start.
        run_script(window_settings, joined({
                                        typed_passwords(c.typed_new, c.typed_confirm),
                                        {press(Qt::Key_Return)},
                                        popups(c.shown),
                                        {
                                            expect_text(new_password, ""),
                                            expect_text(confirm_password, ""),
                                            expect_focus(new_password),
                                            press(Qt::Key_Escape),
                                        },
                                    }));
        EXPECT_EQ(settings_file(), before);
        // Lets the next case begin with new storage instead of what this one left.
        std::filesystem::remove_all("Data");
    }
}

TEST(WindowSettings, ANewPasswordIsStoredHashedAndTheAdminPromptTakesIt) {
    init_settings_window();
    // Both Saves happen in one window, so the second has to be checked against the password just
    // stored and not one remembered from the opening.
    run_script(window_settings, joined({
                                    typed_passwords("4321", "4321"),
                                    {press(Qt::Key_Return)},
                                    popups({password_changed}),
                                    {expect_text(new_password, ""), expect_focus(new_password)},
                                    // Stored now, so the same password is the one in use.
                                    typed_passwords("4321", "4321"),
                                    {press(Qt::Key_Return)},
                                    popups({password_same}),
                                    {press(Qt::Key_Escape)},
                                }));
    EXPECT_EQ(settings_file().find("4321"), std::string::npos);
    // The hash accepts the new password, and the next line shows that the old one no longer works.
    EXPECT_TRUE(verify_password("4321", stored_admin_password()));
    EXPECT_FALSE(verify_password("7061", stored_admin_password()));
    // Runs the real prompt with its real check. The lambda is needed because the prompt takes that
    // check as an argument, and a true result means the password was accepted.
    EXPECT_TRUE(run_script([] { return window_popup_admin_password(is_admin_password); },
                           {
                               type(keys::admin_password::password, "4321"),
                               press(Qt::Key_Return),
                           }));
}

// A settings file written by hand may hold the admin password as plain text; it is in use all the same.
TEST(WindowSettings, APlainTextAdminPasswordCountsAsInUse) {
    init_settings_window();
    // Overwrites the stored password directly, as an edit of the file by hand would, without
    // hashing it.
    set_value_setting("Admin Password", std::string("plain"));
    run_script(window_settings, joined({
                                    typed_passwords("plain", "plain"),
                                    {press(Qt::Key_Return)},
                                    popups({password_same}),
                                    {press(Qt::Key_Escape)},
                                }));
    // Being refused as already in use also means that the plain text is not quietly replaced by a
    // hash of itself.
    EXPECT_EQ(stored_admin_password(), "plain");
}

TEST(WindowSettings, MaxUserDebtIsStoredOnlyWhenItIsAnAmountAboveZero) {
    // The field's text and the stored number are checked separately, since the text is a formatted
    // form of the number.
    struct Case {
        std::string typed;
        std::vector<Popup> shown;
        std::string shown_after;
        double stored;
    };
    // "0.004" is above zero but comes to $0.00 in whole cents, so it counts as too low. "1e999" is
    // more than a double can hold and is refused as no amount. Blanks alone count as an empty
    // field. Of "$1,000.505" only whole cents are kept, so 1000.5 is stored and $1,000.50 is
    // shown.
    const std::vector<Case> cases{
        {.typed = "0", .shown = {debt_low}, .shown_after = "$30.00", .stored = 30.0},
        {.typed = "-$5", .shown = {debt_low}, .shown_after = "$30.00", .stored = 30.0},
        {.typed = "0.004", .shown = {debt_low}, .shown_after = "$30.00", .stored = 30.0},
        {.typed = "", .shown = {debt_blank}, .shown_after = "$30.00", .stored = 30.0},
        {.typed = "   ", .shown = {debt_blank}, .shown_after = "$30.00", .stored = 30.0},
        {.typed = "thirty", .shown = {debt_invalid}, .shown_after = "$30.00", .stored = 30.0},
        {.typed = "1e999", .shown = {debt_invalid}, .shown_after = "$30.00", .stored = 30.0},
        {.typed = "45", .shown = {debt_changed("$45.00")}, .shown_after = "$45.00", .stored = 45.0},
        {.typed = "$1,000.505",
         .shown = {debt_changed("$1,000.50")},
         .shown_after = "$1,000.50",
         .stored = 1000.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        init_settings_window();
        // After a refusal the field shows the stored amount again in place of what was typed, and
        // the focus stays on it for another try.
        run_script(window_settings, joined({
                                        {retype_debt(c.typed), press(Qt::Key_Return)},
                                        popups(c.shown),
                                        {
                                            expect_text(max_user_debt, c.shown_after),
                                            expect_focus(max_user_debt),
                                            press(Qt::Key_Escape),
                                        },
                                    }));
        // The expected value is a double on purpose: a setting stored as text would not be equal
        // to it, even if it read the same.
        EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{c.stored});
        std::filesystem::remove_all("Data");
    }
}

// Every part stores at once, setup wizard first and password last; the popups then report in the reverse.
TEST(WindowSettings, OneSaveStoresEveryChangeBeforeReportingThemPasswordFirst) {
    init_settings_window();
    // Placed between the Return that saves and the first expected popup. It reads only the
    // storage, so the window it is given goes unused.
    const Step all_stored = check("every change stored before the first popup", [](ui::Window&) {
        // Each value differs from what init_settings_window() leaves: both flags were false, the
        // debt was 30 and the password 7061. None of these can therefore match unless the Save
        // stored it.
        if (get_value_setting("Launch Program Setup Wizard") != SettingValue{true} ||
            get_value_setting("Guest Mode Enabled") != SettingValue{true} ||
            get_value_setting("Max User Debt") != SettingValue{12.5} ||
            !verify_password("4321", stored_admin_password())) {
            throw ScriptFailure("a change was not stored when the popups began");
        }
    });
    // The popups run from the password to the setup wizard. The second Return finds the password
    // fields empty and the debt equal to the stored 12.5, so it reports no change.
    run_script(
        window_settings,
        joined({
            {
                pick(launch_configuration, "True"),
                pick(guest_mode, "True"),
                expect_sounds({"pop", "tick", "tick"}),
                retype_debt("12.5"),
            },
            typed_passwords("4321", "4321"),
            {press(Qt::Key_Return), all_stored},
            popups({password_changed, debt_changed("$12.50"), guest_changed("True"), launch_changed("True")}),
            {expect_focus(new_password)},
            // The combos are compared with the file, so nothing is left to store.
            {press(Qt::Key_Return)},
            popups({no_change}),
            {press(Qt::Key_Escape)},
        }));
}

TEST(WindowSettings, ARefusedPartKeepsWhatTheOtherPartsStored) {
    init_settings_window();
    // Turned on before the window opens, so that picking "False" is a real change and not the
    // value already held.
    set_value_setting("Guest Mode Enabled", true);
    // Two of the three parts are refused, yet the guest mode is stored and reported after them.
    run_script(window_settings, joined({
                                    {pick(guest_mode, "False"), retype_debt("0")},
                                    typed_passwords("4321", "1234"),
                                    {press(Qt::Key_Return)},
                                    popups({password_mismatch, debt_low, guest_changed("False")}),
                                    // A refused password takes the focus from the refused debt.
                                    {expect_focus(new_password), expect_text(max_user_debt, "$30.00")},
                                    {press(Qt::Key_Escape)},
                                }));
    // The accepted part is stored, while the debt and the password keep their starting values.
    EXPECT_EQ(get_value_setting("Guest Mode Enabled"), SettingValue{false});
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{30.0});
    EXPECT_TRUE(verify_password("7061", stored_admin_password()));
}

// A Save whose write fails is no bad amount: nothing of it is stored, no popup blames the typed debt, and
// the failure goes on to the crash log. Once on a full disk, once with a settings file padded so close to
// its largest that the Save's few more bytes no longer fit (there with another change, which is not kept
// either).
TEST(WindowSettings, AFailedWriteStoresNothingAndIsNoBadAmount) {
    for (const bool full_disk : {true, false}) {
        SCOPED_TRACE(full_disk ? "full disk" : "full settings file");
        init_settings_window();
        // The file must say "true" here, because the size worked out for the padded case counts on
        // "false" being one byte longer.
        set_value_setting("Guest Mode Enabled", true);
        Script save{retype_debt("1000.50"), press(Qt::Key_Return)};
        if (!full_disk) {
            // Stops once no more than 4000 bytes are free. A filler takes 3900 bytes plus its
            // name, quotes and line break, well under 4000, so the last one cannot go past the
            // largest size.
            for (int filler = 0; largest_settings_file - settings_file().size() > 4000; ++filler) {
                set_value_setting("Filler " + std::to_string(filler), std::string(3900, 'x'));
            }
            // Two bytes to spare: "false" for "true" fits, "1000.5" for "30.0" as well does not. "Pad:
            // 'x...'" and its line break: a long text is quoted.
            set_value_setting("Pad",
                              std::string(largest_settings_file - settings_file().size() - 2 - 8, 'x'));
            // The 8 taken off above covers "Pad: " with 5 bytes, the two quotes and the line
            // break. The guest mode needs 1 more byte and the debt 2, so either would fit alone
            // but the 3 together do not.
            ASSERT_EQ(settings_file().size(), largest_settings_file - 2);
            // Goes in front, because the Return at the end of the script is what saves.
            save.insert(save.begin(), pick(guest_mode, "False"));
        }
        // Taken after the padding, which itself writes to the settings file, so the comparison
        // covers the Save alone.
        const std::string before = settings_file();
        const std::size_t entries_before = get_data_journal().size();
        if (full_disk) {
            // Holds only to the end of this block, so the checks and the clean-up below run under
            // the normal limit.
            const FileSizeLimit full(16);
            // The journal's entry is the first to reach the disk.
            EXPECT_THROW(run_script(window_settings, save), DatabaseError);
        } else {
            // The disk is not full this time, so the failure comes from the settings file's own
            // size limit. The journal count below must still be unchanged, so no entry may remain
            // for a change that was not stored.
            EXPECT_THROW(run_script(window_settings, save), SettingsError);
        }
        EXPECT_TRUE(settings_file() == before);  // not printed: the padded file is 64 KiB
        EXPECT_EQ(get_data_journal().size(), entries_before);
        // Looks for temporary copies left beside the settings file. The dot at the end of the
        // searched text keeps Settings.yaml itself from matching.
        for (const auto& file : std::filesystem::directory_iterator("Data")) {
            EXPECT_EQ(file.path().filename().string().find("Settings.yaml."), std::string::npos)
                << file.path();
        }
        std::filesystem::remove_all("Data");
    }
}

TEST(WindowSettings, GoBackDropsWhatWasNotSaved) {
    init_settings_window();
    const std::string before = settings_file();
    // Changes both combos, the debt and the password, with valid values throughout, so that only
    // the missing Return keeps them from being stored.
    run_script(window_settings,
               joined({
                   {pick(guest_mode, "True"), pick(launch_configuration, "True"), retype_debt("99")},
                   typed_passwords("4321", "4321"),
                   {press(Qt::Key_Escape)},
               }));
    EXPECT_EQ(settings_file(), before);
}
