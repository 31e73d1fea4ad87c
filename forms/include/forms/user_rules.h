// The Users form: each property the Property drop-down offers, and the payment, in one table that the
// rules, Save and the list all read: its name, what it sets, how its value shows in the Value field, its
// check and its messages.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/operations_admin.h"
#include "forms/decision.h"

namespace forms {

// What the Users form's Save raises, property by property, and for a payment.
namespace user_trigger {
inline constexpr Trigger first_name_same{"-FIRST_NAME_SAME-"};
inline constexpr Trigger first_name_blank{"-FIRST_NAME_BLANK-"};
inline constexpr Trigger first_name_space{"-FIRST_NAME_SPACE-"};
inline constexpr Trigger first_name_changed{"-FIRST_NAME_CHANGED-"};
inline constexpr Trigger last_name_same{"-LAST_NAME_SAME-"};
inline constexpr Trigger last_name_blank{"-LAST_NAME_BLANK-"};
inline constexpr Trigger last_name_space{"-LAST_NAME_SPACE-"};
inline constexpr Trigger last_name_changed{"-LAST_NAME_CHANGED-"};
inline constexpr Trigger locked_same{"-LOCKED_SAME-"};
inline constexpr Trigger locked_changed{"-LOCKED_CHANGED-"};
inline constexpr Trigger balance_same{"-BALANCE_SAME-"};
inline constexpr Trigger balance_blank{"-BALANCE_BLANK-"};
inline constexpr Trigger balance_invalid{"-BALANCE_INVALID-"};
inline constexpr Trigger balance_changed{"-BALANCE_CHANGED-"};
inline constexpr Trigger payment_blank{"-PAYMENT_BLANK-"};
inline constexpr Trigger payment_invalid{"-PAYMENT_INVALID-"};
inline constexpr Trigger payment_low{"-PAYMENT_LOW-"};
inline constexpr Trigger payment_accepted{"-PAYMENT_ACCEPTED-"};
// The user is gone from the books (another writer deleted the account): nothing was written.
inline constexpr Trigger missing{"-USER_MISSING-"};
}  // namespace user_trigger

// What the window says when the selected user is gone, after a Save and wherever else it finds it gone.
inline constexpr TriggerText user_missing_message{user_trigger::missing, "User Unavailable", "warning",
                                                  "The selected user no longer exists."};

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
    // Where the value the Value field shows stands in the user rows the window lists (table_layout::users);
    // none for a payment.
    std::optional<std::size_t> shows;
    // The checks in their order. For the locked status the typed text is the combo's choice, "True" or
    // "False".
    Decision (*check)(const std::string& typed, const UserValues& user);
    std::span<const Trigger> triggers;      // every one its Save raises, each with its row of messages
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
