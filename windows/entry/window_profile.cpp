// The Profile: a logged-in user changes the password and the log-out question of the Store, and looks at
// their own last purchases.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/trigger_popups.h"
#include "data/data.h"
#include "data/operations_entry.h"
#include "entry/profile_keys.h"
#include "forms/profile_form.h"
#include "ui/event_keys.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/save_flow.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

namespace key = keys::profile;
const ui::Font button_font{"Roboto", 11, true};

// Reads the flag afresh from the database on each call. A non-zero integer counts as true; zero,
// or a value that is not an integer, counts as false. window_profile uses it for the starting
// choice, and save_profile calls it again so that a save is compared with what is stored at that
// moment.
bool stored_ask_log_out(const std::string& username) {
    const Value value = get_value_table("Users", "Username", Value{username}, "Ask Log Out");
    const auto* number = std::get_if<std::int64_t>(&value);
    return number != nullptr && *number != 0;
}

// Gives the stored form of the password, which is meant for verify_password and not for display. A
// value that is not text yields an empty string instead of an exception.
std::string stored_password(const std::string& username) {
    const Value value = get_value_table("Users", "Username", Value{username}, "Password");
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string{};
}

// The two words must stay equal to the items of the combo box in profile_layout: this text selects
// the initial item there, and follow_choice compares the chosen item with "True".
std::string choice_text(bool choice) {
    return choice ? "True" : "False";
}

ui::Layout profile_layout(bool ask_log_out) {
    ui::Element combo_box = ui::box({.size = {368, 67},
                                     .children = {{ui::combo({.key = key::ask_log_out,
                                                              .items = {"True", "False"},
                                                              .initial = choice_text(ask_log_out),
                                                              .width_characters = 13})}}});
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("PROFILE")}),
        ui::centred({ui::subheading("Manage account settings.")}),
        ui::vertical_gap(31),
        {ui::gap(8), ui::text("New Password:"), ui::gap(231),
         ui::info_marker("Only required if changing password."), ui::gap(7),
         ui::input({.key = key::new_password, .width_characters = 13, .masked = true})},
        ui::vertical_gap(24),
        {ui::gap(10), ui::text("Confirm New Password:"), ui::gap(37),
         ui::info_marker("Must match new password."), ui::gap(7),
         ui::input({.key = key::confirm_password, .width_characters = 13, .masked = true})},
        ui::vertical_gap(24),
        {ui::gap(12), ui::text("Ask Log Out:"), ui::gap(292), ui::info_marker("Ask before logging out."),
         ui::gap(7), combo_box},
        ui::vertical_gap(19),
        // Three buttons of the usual 13 points would not fit the window's width: the row is a little smaller.
        ui::centred(
            {ui::button({.label = "Go Back [ESC]", .key = keys::go_back, .font = button_font}),
             ui::button({.label = "Save [ENTER]", .key = key::save, .font = button_font}),
             ui::button({.label = "My Purchases [END]", .key = key::my_purchases, .font = button_font})}),
    };
}

// A new choice of the combo: "tick" when it differs from the one held, "nope" when it is the same.
void follow_choice(ui::Window& window, bool& ask_log_out) {
    // ask_log_out is the variable of window_profile, passed by reference, and it is what Save
    // later reads instead of the combo box. With true held, choosing "False" plays "tick" and
    // holds false; choosing "False" once more plays "nope" and changes nothing. The database is
    // not touched here.
    const bool choice = window.text_of(key::ask_log_out) == "True";
    if (choice != ask_log_out) {
        play_sound("tick");
        ask_log_out = choice;
    } else {
        play_sound("nope");
    }
    window.clear_highlight(key::ask_log_out);
}

// Save asks no question; it stores what changed and says what it did, or that nothing changed.
void save_profile(ui::Window& window, const std::string& username, bool ask_log_out) {
    play_sound("tick");
    ui::run_save(ui::SaveSteps<forms::ProfileSave>{
        .check = [&](ui::Triggers& triggers) -> std::optional<forms::ProfileSave> {
            // The decision compares the held choice with the one stored now, not with the one read
            // when the window opened. After a choice has been saved, a second Save therefore finds
            // the two equal.
            forms::ProfileSave save =
                forms::decide_profile_save({.new_password = window.text_of(key::new_password),
                                            .confirm_password = window.text_of(key::confirm_password),
                                            .ask_log_out = ask_log_out,
                                            .stored_ask_log_out = stored_ask_log_out(username)},
                                           [&username](const std::string& typed) {
                                               // The stored password is looked up only when the
                                               // decision calls this function, and the comparison
                                               // is left to verify_password, so the two strings are
                                               // never compared directly here.
                                               return verify_password(typed, stored_password(username));
                                           });
            // A value is returned even when triggers were raised, unlike in the check of the
            // Register window. What may be stored is thus settled by the contents of the save, not
            // by stopping at this step.
            triggers = save.triggers;
            return save;
        },
        .write =
            [&](const forms::ProfileSave& save, ui::Triggers& triggers) {
                // Passes on the password and choice that the decision put into the save, not the
                // raw contents of the fields.
                const Outcome<ProfileUpdated> outcome = update_profile(
                    {.username = username, .password = save.new_password, .ask_log_out = save.ask_log_out});
                if (std::holds_alternative<Refusal>(outcome)) {
                    triggers = {forms::profile_trigger::account_gone};  // nothing was stored, whatever the
                                                                        // checks found
                }
            },
        .report =
            [&](const ui::Triggers& triggers) {
                // Both password fields are emptied whatever the outcome, so a further change has
                // to be typed twice again. The combo box keeps its choice.
                window.set_text(key::new_password, "");
                window.set_text(key::confirm_password, "");
                window.focus(key::new_password);
                // No triggers means that there is neither a change nor a problem to tell, so this
                // popup takes the place of the trigger messages.
                if (triggers.empty()) {
                    window_popup_general({.title = "No Change",
                                          .text = "No changes have been made to your profile.",
                                          .button_true = "Okay"});
                }
            },
        .messages = [&] { return trigger_popups(forms::profile_messages, choice_text(ask_log_out)); },
    });
}

}  // namespace

WindowState window_profile(const std::string& username) {
    // Declared before the loop because the handlers below capture it by reference: follow_choice
    // changes it and save_profile reads it. The layout starts from the same value, so the combo
    // box and the variable agree from the beginning.
    bool ask_log_out = stored_ask_log_out(username);
    ui::Window window(ui::main_title("Profile"), ui::Size{1053, 626}, profile_layout(ask_log_out));

    return ui::EventLoop<WindowState>(window)
        .back_to(keys::go_back, Qt::Key_Escape, WindowState::store)
        .leaves_when_idle(get_idle_time(IdleSide::user), WindowState::welcome)
        .on(key::ask_log_out, [&] { follow_choice(window, ask_log_out); })
        .on(key::save, Qt::Key_Return, [&] { save_profile(window, username, ask_log_out); })
        // End, since the fields take letters; only the user's own purchases are listed.
        .ends_on(key::my_purchases, Qt::Key_End,
                 [&]() -> std::optional<WindowState> {
                     play_sound("tick");
                     // My Purchases runs on top of this window and returns true only when it was
                     // left idle. The Profile then closes as well and gives the same state as its
                     // own idle rule, so the user does not come back to an open account.
                     if (window_my_purchases(username)) {
                         window.close();
                         return WindowState::welcome;
                     }
                     // After Go Back, or when there were no purchases to show, the Profile stays
                     // open.
                     return std::nullopt;
                 })
        .first_pass([&] { window.focus(key::new_password); })
        .run();
}
