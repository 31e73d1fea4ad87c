#include "forms/user_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "forms/text_rules.h"

namespace forms {

namespace {

Decision check_name(const std::string& words, const std::string& trigger, const std::string& typed,
                    const std::string& current) {
    if (typed == current) {
        return Refusal{trigger + "_SAME-"};
    }
    if (is_blank(typed)) {
        return Refusal{trigger + "_BLANK-"};
    }
    if (has_excessive_spaces(typed) || contains_refused_character(typed)) {
        return Refusal{trigger + "_SPACE-"};
    }
    return ask(Value{typed}, "Set the selected user's " + words + " to \"" + typed + "\"?", typed,
               trigger + "_CHANGED-");
}

Decision check_first_name(const std::string& typed, const UserValues& user) {
    return check_name("first name", "-FIRST_NAME", typed, user.first_name);
}

Decision check_last_name(const std::string& typed, const UserValues& user) {
    return check_name("last name", "-LAST_NAME", typed, user.last_name);
}

Decision check_locked(const std::string& chosen, const UserValues& user) {
    if (chosen == (user.locked ? "True" : "False")) {
        return Refusal{"-LOCKED_SAME-"};
    }
    return ask(Value{std::int64_t{chosen == "True" ? 1 : 0}},
               "Set the selected user's locked status to \"" + chosen + "\"?", chosen, "-LOCKED_CHANGED-");
}

// The typed amount, or nothing when the text is no dollar amount a balance can hold.
std::optional<double> parse_amount(const std::string& text) {
    try {
        const double amount = convert_money(text);
        return std::isfinite(amount) ? std::optional<double>(amount) : std::nullopt;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// An amount the books refuse to hold is reported like one that is no amount at all.
std::string not_an_amount(const std::string& prefix, const std::string& typed) {
    return prefix + (is_blank(typed) ? "_BLANK-" : "_INVALID-");
}

Decision check_balance(const std::string& typed, const UserValues& user) {
    const std::optional<double> amount = parse_amount(typed);
    if (!amount) {
        return Refusal{not_an_amount("-BALANCE", typed)};
    }
    if (round_to_cents(*amount) == round_to_cents(user.balance)) {
        return Refusal{"-BALANCE_SAME-"};
    }
    const std::string money = convert_money(*amount);
    Change change =
        ask(Value{*amount}, "Set the selected user's balance to " + money + "?", money, "-BALANCE_CHANGED-");
    change.field_text = money;
    change.refused = not_an_amount("-BALANCE", typed);
    return change;
}

Decision check_payment(const std::string& typed, const UserValues&) {
    const std::optional<double> amount = parse_amount(typed);
    if (!amount) {
        return Refusal{not_an_amount("-PAYMENT", typed)};
    }
    if (*amount <= 0) {
        return Refusal{"-PAYMENT_LOW-"};
    }
    const std::string money = convert_money(*amount);
    // The amount is added to the balance as stored when it is written; a balance beyond what a number
    // holds is refused there.
    Change change =
        ask(Value{*amount}, "Add " + money + " to the selected user's balance?", money, "-PAYMENT_ACCEPTED-");
    change.field_text = money;
    change.refused = not_an_amount("-PAYMENT", typed);
    return change;
}

constexpr const char* invalid = "Invalid Input";
constexpr const char* incomplete = "Incomplete Form";
constexpr const char* set = "User Property Set";

constexpr std::array<TriggerText, 4> first_name_messages{{
    {"-FIRST_NAME_SAME-", invalid, "warning", "The first name entered is already in use."},
    {"-FIRST_NAME_BLANK-", incomplete, "warning", "The first name must not be left blank."},
    {"-FIRST_NAME_SPACE-", invalid, "warning", "The first name must not contain excessive spaces."},
    {"-FIRST_NAME_CHANGED-", set, "success", "The selected user's first name has been set to \"%s\"."},
}};
constexpr std::array<TriggerText, 4> last_name_messages{{
    {"-LAST_NAME_SAME-", invalid, "warning", "The last name entered is already in use."},
    {"-LAST_NAME_BLANK-", incomplete, "warning", "The last name must not be left blank."},
    {"-LAST_NAME_SPACE-", invalid, "warning", "The last name must not contain excessive spaces."},
    {"-LAST_NAME_CHANGED-", set, "success", "The selected user's last name has been set to \"%s\"."},
}};
constexpr std::array<TriggerText, 2> locked_messages{{
    {"-LOCKED_SAME-", invalid, "warning", "The locked status selected is already in use."},
    {"-LOCKED_CHANGED-", set, "success", "The selected user's locked status has been set to \"%s\"."},
}};
constexpr std::array<TriggerText, 4> balance_messages{{
    {"-BALANCE_SAME-", invalid, "warning", "The balance entered is already in use."},
    {"-BALANCE_BLANK-", incomplete, "warning", "The balance must not be left blank."},
    {"-BALANCE_INVALID-", invalid, "warning", "The balance must be a dollar amount."},
    {"-BALANCE_CHANGED-", set, "success", "The selected user's balance has been set to %s."},
}};
constexpr std::array<TriggerText, 4> payment_messages{{
    {"-PAYMENT_BLANK-", incomplete, "warning", "The payment must not be left blank."},
    {"-PAYMENT_INVALID-", invalid, "warning", "The payment must be a dollar amount."},
    {"-PAYMENT_LOW-", invalid, "warning", "The payment must be above zero."},
    {"-PAYMENT_ACCEPTED-", "Payment Accepted", "success", "%s was added to the selected user's balance."},
}};

constexpr std::array<UserFieldForm, 5> fields{{
    {UserField::first_name, "First Name", UserProperty::first_name, UserValueShown::text, "First Name",
     check_first_name, first_name_messages},
    {UserField::last_name, "Last Name", UserProperty::last_name, UserValueShown::text, "Last Name",
     check_last_name, last_name_messages},
    {UserField::locked, "Locked", UserProperty::locked, UserValueShown::combo, "Locked", check_locked,
     locked_messages},
    {UserField::balance, "Balance", std::nullopt, UserValueShown::money, "Balance", check_balance,
     balance_messages},
    {UserField::payment, "Payment", std::nullopt, UserValueShown::empty, {}, check_payment, payment_messages},
}};

// The table is read by its field's place in the enum.
constexpr bool in_enum_order() {
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (static_cast<std::size_t>(fields[index].field) != index) {
            return false;
        }
    }
    return true;
}
static_assert(in_enum_order());

}  // namespace

std::span<const UserFieldForm> user_field_forms() {
    return fields;
}

const UserFieldForm& user_field_form(UserField field) {
    return fields.at(static_cast<std::size_t>(field));
}

std::optional<UserField> find_user_field(std::string_view name) {
    const auto* found = std::find_if(fields.begin(), fields.end(),
                                     [name](const UserFieldForm& form) { return form.name == name; });
    return found != fields.end() ? std::optional(found->field) : std::nullopt;
}

Decision check_user_property(UserField field, const std::string& typed, const UserValues& user) {
    return user_field_form(field).check(typed, user);
}

}  // namespace forms
