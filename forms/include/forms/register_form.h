// The rules of the Register form: which typed text is refused, with which trigger, and what each field
// shows afterwards.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/decision.h"

namespace forms {

namespace register_trigger {
inline constexpr Trigger first_name_blank{"-FIRST_NAME_BLANK-"};
inline constexpr Trigger first_name_space{"-FIRST_NAME_SPACE-"};
inline constexpr Trigger last_name_blank{"-LAST_NAME_BLANK-"};
inline constexpr Trigger last_name_space{"-LAST_NAME_SPACE-"};
inline constexpr Trigger username_blank{"-USERNAME_BLANK-"};
inline constexpr Trigger username_space{"-USERNAME_SPACE-"};
inline constexpr Trigger username_same{"-USERNAME_SAME-"};
inline constexpr Trigger password_blank{"-PASSWORD_BLANK-"};
inline constexpr Trigger password_space{"-PASSWORD_SPACE-"};
inline constexpr Trigger confirm_password_blank{"-CONFIRM_PASSWORD_BLANK-"};
inline constexpr Trigger confirm_password_space{"-CONFIRM_PASSWORD_SPACE-"};
inline constexpr Trigger password_mismatch{"-PASSWORD_MISMATCH-"};
// The account is made: the only trigger of a registration that goes through.
inline constexpr Trigger user_registered{"-USER_REGISTERED-"};
}  // namespace register_trigger

// Every trigger of the Register form, and its messages in the order they are shown, whatever order the
// checks found them.
inline constexpr std::array<Trigger, 13> register_triggers{
    register_trigger::first_name_blank,       register_trigger::first_name_space,
    register_trigger::last_name_blank,        register_trigger::last_name_space,
    register_trigger::username_blank,         register_trigger::username_space,
    register_trigger::username_same,          register_trigger::password_blank,
    register_trigger::password_space,         register_trigger::confirm_password_blank,
    register_trigger::confirm_password_space, register_trigger::password_mismatch,
    register_trigger::user_registered};
inline constexpr std::array<TriggerText, 13> register_messages{{
    {register_trigger::first_name_blank, "Incomplete Form", "warning",
     "Your first name must not be left blank."},
    {register_trigger::first_name_space, "Invalid Input", "warning",
     "Your first name must not contain excessive spaces."},
    {register_trigger::last_name_blank, "Incomplete Form", "warning",
     "Your last name must not be left blank."},
    {register_trigger::last_name_space, "Invalid Input", "warning",
     "Your last name must not contain excessive spaces."},
    {register_trigger::username_blank, "Incomplete Form", "warning", "Your username must not be left blank."},
    {register_trigger::username_space, "Invalid Input", "warning",
     "Your username must not contain any spaces."},
    {register_trigger::username_same, "Username Unavailable", "warning",
     "Please choose a different username."},
    {register_trigger::password_blank, "Incomplete Form", "warning", "Your password must not be left blank."},
    {register_trigger::password_space, "Invalid Input", "warning",
     "Your password must not contain any spaces."},
    {register_trigger::confirm_password_blank, "Incomplete Form", "warning",
     "Your password confirmation must not be left blank."},
    {register_trigger::confirm_password_space, "Invalid Input", "warning",
     "Your password confirmation must not contain any spaces."},
    {register_trigger::password_mismatch, "Invalid Input", "warning",
     "Your password and password confirmation must match."},
    {register_trigger::user_registered, "User Registered", "success", "Your new account is ready to use."},
}};

struct RegistrationInput {
    std::string name_first;
    std::string name_last;
    std::string username;
    std::string password;
    std::string confirm_password;
    bool operator==(const RegistrationInput&) const = default;
};

enum class RegistrationField { name_first, name_last, username, password, confirm_password };

// The text of one field of the form.
std::string& field_text(RegistrationInput& form, RegistrationField field);
const std::string& field_text(const RegistrationInput& form, RegistrationField field);

struct RegistrationCheck {
    // As the checks found them, from the bottom field up; the window shows them in its own fixed order.
    std::vector<Trigger> triggers;
    // What the fields hold afterwards: a refused text emptied, names with excessive spaces corrected.
    RegistrationInput shown;
    // The topmost field that failed and takes the focus; none when no failed field asks for it (a name
    // corrected to some text leaves the focus where the user was).
    std::optional<RegistrationField> focus;
};

// "admin" and "guest" in any ASCII letter case, whatever the process locale: they name the program's modes.
bool is_reserved_username(const std::string& username);

// Every check sees the texts as submitted, even where an earlier check already emptied or corrected a field.
// username_taken is asked only for a username that passed every other check.
RegistrationCheck check_registration(const RegistrationInput& typed,
                                     const std::function<bool(const std::string&)>& username_taken);

}  // namespace forms
