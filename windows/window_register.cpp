// New user accounts, each stored only once the administrator has typed the admin password.
#include <algorithm>
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "data/data.h"
#include "forms/text_rules.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

const char* const first_name_key = "-INPUT_FIRST_NAME-";
const char* const last_name_key = "-INPUT_LAST_NAME-";
const char* const username_key = "-INPUT_USERNAME-";
const char* const password_key = "-INPUT_PASSWORD-";
const char* const confirm_password_key = "-INPUT_CONFIRM_PASSWORD-";
const char* const go_back_key = "-BUTTON_GO_BACK-";
const char* const submit_key = "-BUTTON_SUBMIT-";
constexpr ui::Size field_box{374, 65};

// Going back asks these fields whether anything was typed, and a successful registration empties
// them. A new input has to be listed here, or its text would be lost without a question and would
// stay behind after the account is stored.
constexpr std::array field_keys{first_name_key, last_name_key, username_key, password_key,
                                confirm_password_key};

// Nobody may register these, in any letter case: they name the program's own modes.
constexpr std::array usernames_reserved{"admin", "guest"};

// The order the messages are shown in, whatever order the checks found them.
const std::vector<TriggerPopup> messages{
    {"-FIRST_NAME_BLANK-", "Incomplete Form", "warning", "Your first name must not be left blank."},
    {"-FIRST_NAME_SPACE-", "Invalid Input", "warning", "Your first name must not contain excessive spaces."},
    {"-LAST_NAME_BLANK-", "Incomplete Form", "warning", "Your last name must not be left blank."},
    {"-LAST_NAME_SPACE-", "Invalid Input", "warning", "Your last name must not contain excessive spaces."},
    {"-USERNAME_BLANK-", "Incomplete Form", "warning", "Your username must not be left blank."},
    {"-USERNAME_SPACE-", "Invalid Input", "warning", "Your username must not contain any spaces."},
    {"-USERNAME_SAME-", "Username Unavailable", "warning", "Please choose a different username."},
    {"-PASSWORD_BLANK-", "Incomplete Form", "warning", "Your password must not be left blank."},
    {"-PASSWORD_SPACE-", "Invalid Input", "warning", "Your password must not contain any spaces."},
    {"-CONFIRM_PASSWORD_BLANK-", "Incomplete Form", "warning",
     "Your password confirmation must not be left blank."},
    {"-CONFIRM_PASSWORD_SPACE-", "Invalid Input", "warning",
     "Your password confirmation must not contain any spaces."},
    {"-PASSWORD_MISMATCH-", "Invalid Input", "warning",
     "Your password and password confirmation must match."},
};

// The fields stand in one column whatever the labels' widths in the fonts at hand.
constexpr int field_column = 480;

// The gap and the label together take up field_column, so the boxes line up although the indents
// differ: an indent of 8 leaves 472 for the label, an indent of 10 leaves 470. The indent must
// stay below 480 for the label to have any width.
ui::ElementRow field_row(int indent, const std::string& label, const std::string& key, bool masked) {
    return {ui::gap(indent), ui::text({.text = label, .width = field_column - indent}),
            ui::box({.size = field_box,
                     .children = {{ui::input({.key = key, .width_characters = 14, .masked = masked})}}})};
}

// Counted on the database itself, exactly (letter case included), at the moment of the Submit.
std::size_t count_users_named(const std::string& username) {
    // The table is read anew on each call, so an account registered a moment ago in this same
    // window is already counted.
    const Rows users = get_data_table("Users");
    constexpr std::size_t username_column = 2;
    // A cell that does not hold text makes get_if return null, and the row is then passed over
    // instead of raising an exception.
    return static_cast<std::size_t>(std::count_if(users.begin(), users.end(), [&username](const Row& user) {
        const auto* name = std::get_if<std::string>(&user.at(username_column));
        return name != nullptr && *name == username;
    }));
}

bool is_reserved(const std::string& username) {
    // ASCII letters only, whatever the process locale: under some locales std::tolower leaves 'I' as it is,
    // which would let "ADMIN" through. No other character lowers to the letters of the reserved names.
    std::string lower = username;
    // The distance from 'A' is carried over to 'a': 'D' is 3 past 'A' and becomes 'd'. "AdMiN"
    // therefore turns into "admin", while digits and other characters pass through as they are.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char character) {
        return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
    });
    // The reserved names are C strings, but lower is a std::string, so the comparison is made on
    // the characters and not on the pointers.
    return std::find(usernames_reserved.begin(), usernames_reserved.end(), lower) != usernames_reserved.end();
}

// First and last name: blank, or else excessive spaces, which the field corrects itself.
void check_name(ui::Window& window, const char* key, const std::string& text, const char* trigger_blank,
                const char* trigger_space, std::vector<std::string>& triggers) {
    // The two cases exclude each other, so a name gives at most one message. Blank is tested
    // first, which means a blank name is reported as missing and not as badly spaced.
    if (forms::is_blank(text)) {
        window.set_text(key, "");
        window.focus(key);
        append_triggers(triggers, trigger_blank);
    } else if (forms::has_excessive_spaces(text)) {
        const std::string corrected = forms::normal_spaces(text);
        // The corrected name is put in the field but not accepted yet: the trigger below still
        // stops this Submit, so the user sees the new spelling and has to submit it again.
        window.set_text(key, corrected);
        // A name that still has text after the correction leaves the focus where the checks before
        // it put it.
        if (corrected.empty()) {
            window.focus(key);
        }
        append_triggers(triggers, trigger_space);
    }
}

// Every check sees the texts as submitted, even where an earlier check already emptied or corrected a field.
// They run from the bottom field up, so the focus ends on the topmost field that failed.
std::vector<std::string> check_form(ui::Window& window, const std::string& name_first,
                                    const std::string& name_last, const std::string& username,
                                    const std::string& password, const std::string& confirm_password) {
    std::vector<std::string> triggers;
    // An empty text contains no space, so this check and the next one cannot both report the same
    // field. The same holds for the two password checks further down.
    if (confirm_password.empty()) {
        window.focus(confirm_password_key);
        append_triggers(triggers, "-CONFIRM_PASSWORD_BLANK-");
    }
    if (forms::contains_space(confirm_password)) {
        window.set_text(confirm_password_key, "");
        window.focus(confirm_password_key);
        append_triggers(triggers, "-CONFIRM_PASSWORD_SPACE-");
    }
    if (password.empty()) {
        window.focus(password_key);
        append_triggers(triggers, "-PASSWORD_BLANK-");
    }
    if (forms::contains_space(password)) {
        window.set_text(password_key, "");
        window.focus(password_key);
        append_triggers(triggers, "-PASSWORD_SPACE-");
    }
    // The mismatch waits until both texts are filled, so a missing one is reported as blank and
    // nothing more. Spaces do not hold it back: "a b" against "ab" gives both the space message
    // and this one. Both fields are masked and both are emptied, so the pair is typed again from
    // the start.
    if (!password.empty() && !confirm_password.empty() && password != confirm_password) {
        window.set_text(password_key, "");
        window.set_text(confirm_password_key, "");
        window.focus(password_key);
        append_triggers(triggers, "-PASSWORD_MISMATCH-");
    }
    // The tests form a chain, so a username gives one message at most, and the database is read
    // only for a name that is filled, free of spaces and not reserved.
    if (username.empty()) {
        window.focus(username_key);
        append_triggers(triggers, "-USERNAME_BLANK-");
    } else if (forms::contains_space(username)) {
        window.set_text(username_key, "");
        window.focus(username_key);
        append_triggers(triggers, "-USERNAME_SPACE-");
    } else if (is_reserved(username) || count_users_named(username) > 0) {
        // A reserved name and a taken one share this message. The two tests treat letter case
        // differently: "ADMIN" is refused for its reserved spelling, while "Anna" is accepted
        // although "anna" exists.
        window.set_text(username_key, "");
        window.focus(username_key);
        append_triggers(triggers, "-USERNAME_SAME-");
    }
    // The names come last, and the first name after the last name, because a later call to focus
    // replaces an earlier one and the first name is the topmost field.
    check_name(window, last_name_key, name_last, "-LAST_NAME_BLANK-", "-LAST_NAME_SPACE-", triggers);
    check_name(window, first_name_key, name_first, "-FIRST_NAME_BLANK-", "-FIRST_NAME_SPACE-", triggers);
    return triggers;
}

}  // namespace

std::string window_register() {
    ui::Window window(ui::main_title("Register"), ui::Size{891, 804},
                      {
                          ui::vertical_gap(20),
                          ui::centred({ui::heading("REGISTER")}),
                          ui::centred({ui::subheading("Create a new user account.")}),
                          ui::vertical_gap(31),
                          field_row(9, "First Name:", first_name_key, false),
                          ui::vertical_gap(24),
                          field_row(9, "Last Name:", last_name_key, false),
                          ui::vertical_gap(24),
                          field_row(10, "Username:", username_key, false),
                          ui::vertical_gap(24),
                          field_row(8, "Password:", password_key, true),
                          ui::vertical_gap(24),
                          field_row(10, "Confirm Password:", confirm_password_key, true),
                          ui::vertical_gap(21),
                          ui::centred({ui::button({.label = "Go Back [ESC]", .key = go_back_key}),
                                       ui::button({.label = "Submit [ENTER]", .key = submit_key})}),
                      });
    std::vector<std::string> triggers;

    for (;;) {
        const ui::Event event = window.read();
        if (event == go_back_key || event == ui::close_attempted) {
            play_sound("tick");
            // Fields that are merely blank do not count as filled, so an untouched form is left
            // without a question. The masked fields are asked as well.
            const bool form_filled =
                std::any_of(field_keys.begin(), field_keys.end(),
                            [&window](const char* key) { return !forms::is_blank(window.text_of(key)); });
            // The popup opens only when something was typed, since the || stops at an empty form.
            // Without a clear Confirm the window stays open and the form keeps its texts.
            if (!form_filled ||
                window_popup_general({.title = "Confirm Go Back",
                                      .icon = "exit",
                                      .text = "Are you sure you want to go back? This form will be lost.",
                                      .button_false = "Cancel",
                                      .button_true = "Confirm"}) == true) {
                window.close();
                return "welcome";
            }
        }
        if (event == submit_key) {
            play_sound("tick");
            // The texts are copied before the checks because check_form empties and corrects the
            // fields. The copies are also what append_users stores further down, so the account
            // gets exactly what was checked.
            const std::string name_first = window.text_of(first_name_key);
            const std::string name_last = window.text_of(last_name_key);
            const std::string username = window.text_of(username_key);
            const std::string password = window.text_of(password_key);
            const std::string confirm_password = window.text_of(confirm_password_key);
            triggers = check_form(window, name_first, name_last, username, password, confirm_password);
            if (triggers.empty()) {
                // The admin password is asked for only once the form has passed all checks. If the
                // popup returns false, nothing is stored, no message follows here, and the fields
                // stay filled for another Submit.
                if (window_popup_admin_password()) {
                    append_users(name_first, name_last, username, password);
                    // The window stays open after a registration, so the fields are emptied for
                    // the next account. This also lets the user go back without being asked about
                    // a lost form.
                    for (const char* key : field_keys) {
                        window.set_text(key, "");
                    }
                    window.focus(first_name_key);
                    window_popup_general({.title = "User Registered",
                                          .icon = "success",
                                          .text = "Your new account is ready to use.",
                                          .button_true = "Okay"});
                }
            } else {
                // A failed form never reaches the admin password popup. Several messages can
                // follow one Submit, for instance a blank first name together with a password
                // mismatch.
                show_trigger_popups(triggers, messages);
                triggers.clear();
            }
        }
        // Escape and Return are bound to the button keys, so they arrive in this loop as the same
        // events as clicks and need no branches of their own.
        if (window.first_pass()) {
            window.bind(Qt::Key_Escape, go_back_key);
            window.bind(Qt::Key_Return, submit_key);
            window.focus(first_name_key);
            finish_first_pass(window);
        }
    }
}
