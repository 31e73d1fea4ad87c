// The rules of the Register form: which typed text is refused, with which trigger, and what each field
// shows afterwards.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {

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
    std::vector<std::string> triggers;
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
