// New user accounts, each stored only once the administrator has typed the admin password.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/trigger_popups.h"
#include "data/data.h"
#include "data/operations_entry.h"
#include "entry/admin_password.h"
#include "entry/register_keys.h"
#include "forms/register_form.h"
#include "forms/text_rules.h"
#include "ui/event_keys.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/save_flow.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

namespace key = keys::register_user;
using forms::RegistrationField;
constexpr ui::Size field_box{374, 65};

// Each field of the form with its key, top to bottom.
struct FormField {
    RegistrationField field;
    ui::Key key;
};
// Reading the form, the question on leaving, showing a refusal and emptying after success all run
// over this list. A new field needs an entry here as well as its own row in register_layout, which
// is written out by hand; without the entry its text would never reach the checks.
constexpr std::array form_fields{
    FormField{RegistrationField::name_first, key::first_name},
    FormField{RegistrationField::name_last, key::last_name},
    FormField{RegistrationField::username, key::username},
    FormField{RegistrationField::password, key::password},
    FormField{RegistrationField::confirm_password, key::confirm_password},
};

// The fields stand in one column whatever the labels' widths in the fonts at hand.
constexpr int field_column = 480;

// The label's width makes up for the indent, so the input begins at the same place in each row: an
// indent of 9 leaves 471 for the label and an indent of 10 leaves 470, both adding up to 480. The
// indent must stay below field_column.
ui::ElementRow field_row(int indent, const std::string& label, ui::Key key, bool masked) {
    return {ui::gap(indent), ui::text({.text = label, .width = field_column - indent}),
            ui::box({.size = field_box,
                     .children = {{ui::input({.key = key, .width_characters = 14, .masked = masked})}}})};
}

ui::Layout register_layout() {
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("REGISTER")}),
        ui::centred({ui::subheading("Create a new user account.")}),
        ui::vertical_gap(31),
        field_row(9, "First Name:", key::first_name, false),
        ui::vertical_gap(24),
        field_row(9, "Last Name:", key::last_name, false),
        ui::vertical_gap(24),
        field_row(10, "Username:", key::username, false),
        ui::vertical_gap(24),
        field_row(8, "Password:", key::password, true),
        ui::vertical_gap(24),
        field_row(10, "Confirm Password:", key::confirm_password, true),
        ui::vertical_gap(21),
        ui::centred({ui::button({.label = "Go Back [ESC]", .key = keys::go_back}),
                     ui::button({.label = "Submit [ENTER]", .key = key::submit})}),
    };
}

// Looked up on the database itself, exactly (letter case included), at the moment of the Submit.
bool username_taken(const std::string& username) {
    // Reads the whole table and goes through it until a name matches. With "Anna" stored, "anna"
    // is not taken. submit hands this function to check_registration as its test for taken names.
    const Rows users = get_data_table("Users");
    // The column is found by its position, counted from 0, so it must follow any change in the
    // column order of Users. at() throws when a row is too short, and a cell that holds no text
    // matches no username.
    constexpr std::size_t username_column = 2;
    return std::any_of(users.begin(), users.end(), [&username](const Row& user) {
        const auto* name = std::get_if<std::string>(&user.at(username_column));
        return name != nullptr && *name == username;
    });
}

forms::RegistrationInput typed_form(ui::Window& window) {
    forms::RegistrationInput form;
    for (const FormField& field : form_fields) {
        // field_text gives access to the member of the form that belongs to the field, so the
        // assignment fills the form in place.
        forms::field_text(form, field.field) = window.text_of(field.key);
    }
    return form;
}

// The Go Back question is asked only when some field holds more than spaces.
bool may_leave(ui::Window& window) {
    const bool form_filled = std::any_of(
        form_fields.begin(), form_fields.end(),
        [&window](const FormField& field) { return !forms::is_blank(window.text_of(field.key)); });
    // A blank form leaves at once, since the popup is not reached when the first half is true.
    // Otherwise only an answer equal to true allows leaving; any other keeps the form and its
    // contents.
    return !form_filled ||
           window_popup_general({.title = "Confirm Go Back",
                                 .icon = "exit",
                                 .text = "Are you sure you want to go back? This form will be lost.",
                                 .button_false = "Cancel",
                                 .button_true = "Confirm"}) == true;
}

// The fields emptied or corrected and the focus placed as the checks decided.
void show_refusal(ui::Window& window, const forms::RegistrationInput& typed,
                  const forms::RegistrationCheck& check) {
    for (const FormField& field : form_fields) {
        // Only fields that the check changed are written back; the others keep their text
        // untouched. If the check empties just the confirmation, for example, the names and the
        // username stay as typed.
        if (forms::field_text(check.shown, field.field) != forms::field_text(typed, field.field)) {
            window.set_text(field.key, forms::field_text(check.shown, field.field));
        }
    }
    if (check.focus) {
        // The check names a field, while the window needs a key, so the list translates one into
        // the other. The result is used without a test against end(), which relies on form_fields
        // holding every field that a check can name.
        const auto focused =
            std::find_if(form_fields.begin(), form_fields.end(),
                         [&check](const FormField& field) { return field.field == *check.focus; });
        window.focus(focused->key);
    }
}

// The admin confirms a registration with the admin password; the form then empties for the next user.
void submit(ui::Window& window) {
    play_sound("tick");
    // The form is read once, before any step runs. The check, the comparison in show_refusal and
    // the stored account all work from this same copy.
    const forms::RegistrationInput typed = typed_form(window);
    ui::run_save(ui::SaveSteps<forms::RegistrationInput>{
        .check = [&](ui::Triggers& triggers) -> std::optional<forms::RegistrationInput> {
            const forms::RegistrationCheck check = forms::check_registration(typed, username_taken);
            // Any trigger refuses the whole form: the fields are corrected on screen, the triggers
            // are handed out for the messages, and the empty result means there is no registration
            // to confirm or write.
            if (!check.triggers.empty()) {
                show_refusal(window, typed, check);
                triggers = check.triggers;
                return std::nullopt;
            }
            return typed;
        },
        .confirm =
            [](const forms::RegistrationInput&) {
                // The limit is a named object so that it lives until the password prompt has
                // returned; a temporary would be destroyed at the end of its own statement, before
                // the prompt opens. The window itself has no idle limit.
                const ui::IdleLimit idle(get_idle_time(IdleSide::admin));
                return window_popup_admin_password(check_admin_password);
            },
        .write =
            [&](const forms::RegistrationInput& user, ui::Triggers& triggers) {
                // Confirmed with the admin password: the administrator's change.
                const auto outcome = register_user({.name_first = user.name_first,
                                                    .name_last = user.name_last,
                                                    .username = user.username,
                                                    .password = user.password});
                // The trigger added here is more than a message: the report step recognises
                // success by it and empties the form. Any other outcome goes on to the refusal
                // below.
                if (std::holds_alternative<UserRegistered>(outcome)) {
                    triggers.emplace_back(forms::register_trigger::user_registered);
                    return;
                }
                // Taken meanwhile: refused as the check refuses a taken username.
                const forms::RegistrationCheck check =
                    forms::check_registration(user, [](const std::string&) { return true; });
                // Running the check again with a test that calls every name taken yields the same
                // corrections, focus and messages as an ordinary refusal, without a second set of
                // rules to maintain.
                show_refusal(window, user, check);
                triggers = check.triggers;
            },
        .report =
            [&](const ui::Triggers& triggers) {
                // Matches only a list holding exactly this one trigger. In any other case the
                // fields stay as show_refusal left them, so the user can correct the form instead
                // of starting again.
                if (triggers == ui::Triggers{forms::register_trigger::user_registered}) {
                    for (const FormField& field : form_fields) {
                        window.set_text(field.key, "");
                    }
                    window.focus(key::first_name);
                }
            },
        .messages = [] { return trigger_popups(forms::register_messages); },
    });
}

}  // namespace

WindowState window_register() {
    ui::Window window(ui::main_title("Register"), ui::Size{891, 804}, register_layout());

    // A registration does not end this loop: submit returns nothing, and the window stays open for
    // the next user. It is left through Go Back or through the idle rule, and both lead to the
    // Welcome window.
    return ui::EventLoop<WindowState>(window)
        .back(keys::go_back, Qt::Key_Escape,
              [&]() -> std::optional<WindowState> {
                  play_sound("tick");
                  // A declined question returns no state, so the window stays open with its fields
                  // as they were. The window is closed only after the answer is known.
                  if (!may_leave(window)) {
                      return std::nullopt;
                  }
                  window.close();
                  return WindowState::welcome;
              })
        // Never idle itself: it leaves only once the admin password prompt over it was left idle.
        .leaves_when_idle(std::nullopt, WindowState::welcome)
        .on(key::submit, Qt::Key_Return, [&] { submit(window); })
        .first_pass([&] { window.focus(key::first_name); })
        .run();
}
