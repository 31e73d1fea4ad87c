// The idle log-out through the whole program: the limits from Settings.yaml made short, every window that
// times out returns to Welcome, and the windows before any log-in never time out.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "admin/users.h"
#include "app/program.h"
#include "data/data.h"
#include "data/operations.h"
#include "entry/profile_keys.h"
#include "entry/welcome_keys.h"
#include "store/store.h"
#include "testing/test_driver.h"
#include "ui/play_sound.h"
#include "ui/popup_admin_password_keys.h"

using namespace ui::testing;

namespace {

// Runs program() on scripts in which idle_for() lets seconds pass without a key, then checks which
// window is open and which sounds were played. prepare() comes first in a test, because the limits
// and the wizard gate are read from the stored settings. then_all() joins the script pieces;
// log_in_ann(), to_admin_panel() and exit_from_welcome start by expecting Welcome, so they also
// prove that the piece before them ended there.
const Step at_welcome = expect_title(ui::main_title("Welcome"));
// Empties the record of sounds, so that those of the key presses and popups before an idle spell
// do not count in the next expect_sounds().
const Step forget_sounds = act("forget the sounds so far", [](ui::Window&) { ui::take_played_sounds(); });
const Step logged_out_with_a_tick = expect_sounds({"tick", "pop"});  // the window's tick, Welcome's pop

// Has to stay below at_welcome, which it copies: constants at namespace scope in one file are
// initialised from top to bottom.
const Script exit_from_welcome = {
    at_welcome,
    close_window(),
    expect_popup("Confirm Exit", "Are you sure you want to exit the program?"),
    press(Qt::Key_Return),
};

// A set-up computer with Ann, who is asked before logging out; 6 seconds for her, 12 for the admin.
void prepare(double user_minutes = 0.1, double admin_minutes = 0.2) {
    // Storage has to exist before settings and users can be written. With the wizard setting left
    // on, program() would open in the wizard and not at Welcome.
    init_storage();
    set_value_setting("Launch Program Setup Wizard", false);
    // The settings hold minutes and idle_for() counts seconds: 0.1 * 60 = 6 and 0.2 * 60 = 12. The
    // two limits differ so that a window still open after 6 seconds shows that the admin's limit
    // applies to it.
    set_value_setting("Idle Log Out Minutes", user_minutes);
    set_value_setting("Idle Admin Minutes", admin_minutes);
    append_users("Ann", "Lee", "ann", "secret");
}

// The title check at the end keeps later keys from going to a Welcome window that refused the
// log-in.
Script log_in_ann() {
    return {at_welcome, type(keys::welcome::username, "ann"), type(keys::welcome::password, "secret"),
            press(Qt::Key_Return), expect_title(ui::main_title("Store"))};
}

// The first End opens Info; the next three, pressed inside Info, bring up the password prompt. The
// default password is typed, so this works only while the stored admin password is still that one.
Script to_admin_panel() {
    return {
        at_welcome,
        press(Qt::Key_End),
        expect_title(ui::main_title("Info")),
        press(Qt::Key_End),
        press(Qt::Key_End),
        press(Qt::Key_End),
        type(keys::admin_password::password, get_default_admin_password()),
        press(Qt::Key_Return),
        expect_title(ui::main_title("Admin Control Panel")),
    };
}

// Appends the parts in the order given; an empty list gives an empty script. Named scripts and
// braced lists of steps can be mixed in one call.
Script then_all(std::initializer_list<Script> parts) {
    Script script;
    for (const Script& part : parts) {
        script = then(script, part);
    }
    return script;
}

}  // namespace

// The Store logs out without its question, keeping the search mode as Log Out does; the Profile likewise,
// with its typed password dropped.
TEST(IdleLogOut, TheStoreAndTheProfileLogOutAfterTheUsersMinutes) {
    prepare();
    // In the Store, 5 idle seconds leave the window open and 1 more reaches the 6, so the checks
    // between the two do not restart the count. The Profile and My Purchases get their 6 seconds
    // in one step.
    run_script(
        program,
        then_all({log_in_ann(),
                  {
                      press(Qt::Key_Tab),  // Mode: ID
                      type(keys::store::search, "1"),
                      idle_for(5),
                      expect_title(ui::main_title("Store")),
                      forget_sounds,
                      idle_for(1),
                      at_welcome,
                      logged_out_with_a_tick,
                  },
                  log_in_ann(),
                  {
                      press(Qt::Key_End),
                      expect_title(ui::main_title("Profile")),
                      type(keys::profile::new_password, "changed"),
                      forget_sounds,
                      idle_for(6),
                      logged_out_with_a_tick,
                  },
                  log_in_ann(),
                  {
                      act("Ann buys one",
                          [](ui::Window&) {
                              // Runs while the Store is open, so the purchase is stored before My
                              // Purchases is opened. The stock of 5 is set first, to cover the
                              // quantity of 1.
                              const std::int64_t item = append_items();
                              set_value_table("Items", "ID", Value{item}, "Stock", Value{std::int64_t{5}});
                              purchase_item({.username = "ann", .item_identifier = item, .quantity = 1});
                          }),
                      press(Qt::Key_End),
                      press(Qt::Key_End),
                      expect_title(ui::main_title("My Purchases")),
                      forget_sounds,
                      idle_for(6),
                      logged_out_with_a_tick,
                  },
                  exit_from_welcome}));
    // Tab switched the mode to ID before the first time-out, so finding ID here shows that the
    // choice was stored for Ann.
    EXPECT_EQ(get_value_table("Users", "Username", Value{std::string("ann")}, "Search Mode"),
              Value{std::string("ID")});
    // The old password still works, so "changed", typed but never confirmed, was not saved.
    EXPECT_TRUE(authenticate_user("ann", "secret"));
}

// Every admin window, a popup over one and the admin's Store of a user time out after the admin's minutes.
TEST(IdleLogOut, AdminWindowsTheirPopupsAndTheAdminsStoreLogOutAfterTheAdminsMinutes) {
    prepare();
    // Settings and the Store are checked at 6 seconds, where Ann's limit would have closed them,
    // and again at 12. Reports and the exit question wait the 12 seconds in one step. Ann's Store
    // is opened here from the Users window, which keeps it under the admin's limit.
    run_script(
        program,
        then_all({to_admin_panel(),
                  {
                      press(Qt::Key_6),
                      expect_title(ui::main_title("Settings")),
                      idle_for(6),
                      expect_title(ui::main_title("Settings")),
                      forget_sounds,
                      idle_for(6),
                      logged_out_with_a_tick,
                  },
                  to_admin_panel(),
                  {
                      press(Qt::Key_8),
                      expect_title(ui::main_title("Reports")),
                      forget_sounds,
                      idle_for(12),
                      logged_out_with_a_tick,
                  },
                  to_admin_panel(),
                  {
                      press(Qt::Key_Escape),
                      expect_popup("Confirm Exit", "Are you sure you want to exit to the welcome window?"),
                      forget_sounds,
                      idle_for(12),
                      logged_out_with_a_tick,
                  },
                  to_admin_panel(),
                  {
                      press(Qt::Key_4),
                      expect_title(ui::main_title("Users")),
                      type(keys::users::search, "ann"),
                      press(Qt::Key_End),
                      expect_title(ui::main_title("Store")),
                      idle_for(6),
                      expect_title(ui::main_title("Store")),
                      forget_sounds,
                      idle_for(6),
                      logged_out_with_a_tick,
                  },
                  exit_from_welcome}));
}

// The prompt over Info times out after the admin's minutes and Info goes with it; Welcome itself waits.
TEST(IdleLogOut, TheAdminPasswordPromptTimesOutButWelcomeNever) {
    prepare();
    // "70" is typed without Return, so the prompt stays open and is still there at 6 seconds. The
    // second wait of 1e6 seconds shows that Welcome does not time out after a log-out either.
    run_script(program, then_all({{
                                      at_welcome,
                                      idle_for(1e6),
                                      at_welcome,
                                      press(Qt::Key_End),
                                      press(Qt::Key_End),
                                      press(Qt::Key_End),
                                      press(Qt::Key_End),
                                      expect_title("Enter Admin Password"),
                                      type(keys::admin_password::password, "70"),
                                      idle_for(6),
                                      expect_title("Enter Admin Password"),
                                      forget_sounds,
                                      idle_for(6),
                                      logged_out_with_a_tick,
                                      idle_for(1e6),
                                  },
                                  exit_from_welcome}));
}

TEST(IdleLogOut, ZeroMinutesTurnItOff) {
    // A limit of 0 means no limit, not a log-out at once. After 1e6 seconds, more than eleven
    // days, Escape still brings the Store's question, so Ann is still logged in.
    prepare(0, 0);
    run_script(program,
               then_all({log_in_ann(),
                         {idle_for(1e6), expect_title(ui::main_title("Store")), press(Qt::Key_Escape),
                          expect_popup("Confirm Log Out", "Are you sure you want to log out?"),
                          press(Qt::Key_Return)},
                         to_admin_panel(),
                         {idle_for(1e6), expect_title(ui::main_title("Admin Control Panel")),
                          press(Qt::Key_Escape), press(Qt::Key_Return)},
                         exit_from_welcome}));
}

TEST(IdleLogOut, TheSetupWizardNeverTimesOut) {
    prepare();
    // Has to follow prepare(), which writes false to the same setting. The limits of 6 and 12
    // seconds stay set, so the wizard is not kept open by a limit of 0.
    set_value_setting("Launch Program Setup Wizard", true);
    run_script(program, {
                            expect_title(ui::main_title("Program Setup Wizard")),
                            idle_for(1e6),
                            expect_title(ui::main_title("Program Setup Wizard")),
                            press(Qt::Key_Escape),
                            expect_popup("Confirm Exit", "Are you sure you want to exit the program?"),
                            press(Qt::Key_Return),
                        });
}
