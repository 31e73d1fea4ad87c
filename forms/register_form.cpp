#include "forms/register_form.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "forms/text_rules.h"

namespace forms {

namespace {

std::string RegistrationInput::*member(RegistrationField field) {
    switch (field) {
        case RegistrationField::name_first:
            return &RegistrationInput::name_first;
        case RegistrationField::name_last:
            return &RegistrationInput::name_last;
        case RegistrationField::username:
            return &RegistrationInput::username;
        case RegistrationField::password:
            return &RegistrationInput::password;
        case RegistrationField::confirm_password:
            break;
    }
    return &RegistrationInput::confirm_password;
}

// A trigger raised on a field: the field may be emptied or corrected and may take the focus. Calls run from
// the bottom field up, so the last focus taken is the topmost field that failed.
class Checking {
  public:
    explicit Checking(const RegistrationInput& typed) { result_.shown = typed; }

    void raise(Trigger trigger) { result_.triggers.emplace_back(trigger); }
    void focus(RegistrationField field) { result_.focus = field; }
    std::string& shown(RegistrationField field) { return field_text(result_.shown, field); }
    // The field emptied, the focus on it and the trigger raised: what most refusals do.
    void refuse(RegistrationField field, Trigger trigger) {
        shown(field).clear();
        focus(field);
        raise(trigger);
    }
    RegistrationCheck take() { return std::move(result_); }

  private:
    RegistrationCheck result_;
};

// First and last name: blank, or else excessive spaces or a refused character, which the field corrects
// itself (a control or separator counting as a space, an invisible character dropped).
void check_name(Checking& checking, RegistrationField field, const std::string& text, Trigger trigger_blank,
                Trigger trigger_space) {
    if (is_blank(text)) {
        checking.refuse(field, trigger_blank);
    } else if (has_excessive_spaces(text) || contains_refused_character(text)) {
        const std::string corrected = normal_spaces(without_refused_characters(text));
        checking.shown(field) = corrected;
        if (corrected.empty()) {
            checking.focus(field);
        }
        checking.raise(trigger_space);
    }
}

void check_passwords(Checking& checking, const RegistrationInput& typed) {
    using Field = RegistrationField;
    if (typed.confirm_password.empty()) {
        checking.focus(Field::confirm_password);
        checking.raise(register_trigger::confirm_password_blank);
    }
    if (contains_space(typed.confirm_password)) {
        checking.refuse(Field::confirm_password, register_trigger::confirm_password_space);
    }
    if (typed.password.empty()) {
        checking.focus(Field::password);
        checking.raise(register_trigger::password_blank);
    }
    if (contains_space(typed.password)) {
        checking.refuse(Field::password, register_trigger::password_space);
    }
    if (!typed.password.empty() && !typed.confirm_password.empty() &&
        typed.password != typed.confirm_password) {
        checking.shown(Field::confirm_password).clear();
        checking.refuse(Field::password, register_trigger::password_mismatch);
    }
}

}  // namespace

std::string& field_text(RegistrationInput& form, RegistrationField field) {
    return form.*member(field);
}

const std::string& field_text(const RegistrationInput& form, RegistrationField field) {
    return form.*member(field);
}

bool is_reserved_username(const std::string& username) {
    constexpr std::array reserved{"admin", "guest"};
    // ASCII letters only: under some locales std::tolower leaves 'I' as it is, which would let "ADMIN"
    // through. No other character lowers to the letters of the reserved names.
    std::string lower = username;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char character) {
        return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
    });
    return std::find(reserved.begin(), reserved.end(), lower) != reserved.end();
}

RegistrationCheck check_registration(const RegistrationInput& typed,
                                     const std::function<bool(const std::string&)>& username_taken) {
    using Field = RegistrationField;
    Checking checking(typed);
    check_passwords(checking, typed);
    if (typed.username.empty()) {
        checking.focus(Field::username);
        checking.raise(register_trigger::username_blank);
    } else if (contains_space(typed.username) || contains_refused_character(typed.username)) {
        checking.refuse(Field::username, register_trigger::username_space);
    } else if (is_reserved_username(typed.username) || username_taken(typed.username)) {
        checking.refuse(Field::username, register_trigger::username_same);
    }
    check_name(checking, Field::name_last, typed.name_last, register_trigger::last_name_blank,
               register_trigger::last_name_space);
    check_name(checking, Field::name_first, typed.name_first, register_trigger::first_name_blank,
               register_trigger::first_name_space);
    return checking.take();
}

}  // namespace forms
