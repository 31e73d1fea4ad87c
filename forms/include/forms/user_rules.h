// The Users form: each property the Property drop-down offers, and the payment, in one table that the
// rules, Save and the list all read: its name, what it sets, how its value shows in the Value field, its
// check and its messages.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/operations_admin.h"
#include "forms/decision.h"

namespace forms {

// The Property drop-down of the Users window, in its order.
enum class UserField { first_name, last_name, locked, balance, payment };

// The selected user's values that Save compares the typed text with.
struct UserValues {
    std::string first_name;
    std::string last_name;
    bool locked = false;
    double balance = 0.0;
};

// How the Value field shows the selected user's value: a name as it is, the balance as money text, the
// locked status in the True / False combo, or an empty field (a payment starts from nothing).
enum class UserValueShown { text, money, combo, empty };

struct UserFieldForm {
    UserField field;
    std::string_view name;  // as the Property drop-down shows it
    // The column Save writes with the user's other properties; none for the balance and the payment, which
    // have operations of their own.
    std::optional<UserProperty> sets;
    UserValueShown shown;
    std::string_view shows;  // the user's column whose value the Value field shows; none for a payment
    // The checks in their order. For the locked status the typed text is the combo's choice, "True" or
    // "False".
    Decision (*check)(const std::string& typed, const UserValues& user);
    std::span<const TriggerText> messages;  // in the order the window shows them
};

// Every property of the drop-down, in its order (indexed by UserField).
std::span<const UserFieldForm> user_field_forms();
const UserFieldForm& user_field_form(UserField field);
// The property the drop-down names so, if any.
std::optional<UserField> find_user_field(std::string_view name);

// The checks of one property. A payment's change names the amount it adds to the balance.
Decision check_user_property(UserField field, const std::string& typed, const UserValues& user);

}  // namespace forms
