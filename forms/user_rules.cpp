/*
 * Decides whether a value entered for one property of a selected user may be saved. Each check
 * compares the entry with the UserValues passed in and returns either a Refusal holding a trigger,
 * or a Change built by ask that holds the value to store, the question to confirm and the trigger
 * that reports success. The fields table joins each UserField to its check, column and messages,
 * and check_user_property finds the row there and calls its check. The table is indexed by enum
 * value, so its rows must stay in enum order.
 */
#include "forms/user_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "data/table_layouts.h"
#include "forms/text_rules.h"

namespace forms {

namespace {

// First and last name: the same checks with their own question and triggers.
struct NameTriggers {
    // Callers fill these by position and they share one type, so two swapped triggers would still
    // compile and raise each other's messages.
    Trigger same, blank, space, changed;
};

// The first test that matches decides. An empty text typed over an empty stored name is therefore
// reported as unchanged, not as blank.
Decision check_name(const std::string& words, const NameTriggers& triggers, const std::string& typed,
                    const std::string& current) {
    // The match is exact, so a change of case alone counts as a new name.
    if (typed == current) {
        return Refusal{triggers.same};
    }
    if (is_blank(typed)) {
        return Refusal{triggers.blank};
    }
    if (has_excessive_spaces(typed) || contains_refused_character(typed)) {
        return Refusal{triggers.space};
    }
    // The name goes on exactly as typed; nothing is trimmed on the way.
    return ask(Value{typed}, "Set the selected user's " + words + " to \"" + typed + "\"?", typed,
               triggers.changed);
}

Decision check_first_name(const std::string& typed, const UserValues& user) {
    using namespace user_trigger;
    return check_name("first name", {first_name_same, first_name_blank, first_name_space, first_name_changed},
                      typed, user.first_name);
}

Decision check_last_name(const std::string& typed, const UserValues& user) {
    using namespace user_trigger;
    return check_name("last name", {last_name_same, last_name_blank, last_name_space, last_name_changed},
                      typed, user.last_name);
}

// Compares words, not flags: the stored flag is spelled out as "True" or "False" first, so the
// caller must pass one of exactly these two.
Decision check_locked(const std::string& chosen, const UserValues& user) {
    if (chosen == (user.locked ? "True" : "False")) {
        return Refusal{user_trigger::locked_same};
    }
    // The flag is stored as an integer. For an unlocked user, "False" is refused above and "True"
    // arrives here and becomes 1; for a locked user, "False" becomes 0.
    return ask(Value{std::int64_t{chosen == "True" ? 1 : 0}},
               "Set the selected user's locked status to \"" + chosen + "\"?", chosen,
               user_trigger::locked_changed);
}

// The typed amount, or nothing when the text is no dollar amount a balance can hold.
std::optional<double> parse_amount(const std::string& text) {
    // Only std::invalid_argument means "not an amount"; another exception passes through to the
    // caller. Infinity and NaN are turned into nothing as well, so the checks can compare and
    // format the result without testing for them.
    try {
        const double amount = convert_money(text);
        return std::isfinite(amount) ? std::optional<double>(amount) : std::nullopt;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// An amount the books refuse to hold is reported like one that is no amount at all.
Trigger not_an_amount(Trigger blank, Trigger invalid, const std::string& typed) {
    return is_blank(typed) ? blank : invalid;
}

// Parsing comes first because the comparison with the current balance needs a number. A text that
// gives none is split into blank or invalid by not_an_amount.
Decision check_balance(const std::string& typed, const UserValues& user) {
    const std::optional<double> amount = parse_amount(typed);
    if (!amount) {
        return Refusal{not_an_amount(user_trigger::balance_blank, user_trigger::balance_invalid, typed)};
    }
    // Both sides are rounded, so a difference smaller than a cent is no change: a stored 10.004
    // and a typed 10.00 both round to 10.00 and are refused as the same.
    if (round_to_cents(*amount) == round_to_cents(user.balance)) {
        return Refusal{user_trigger::balance_same};
    }
    // This overload goes the other way, from number to text, so the question shows the amount as
    // it was understood, not as it was typed.
    const std::string money = convert_money(*amount);
    Change change = ask(Value{*amount}, "Set the selected user's balance to " + money + "?", money,
                        user_trigger::balance_changed);
    change.field_text = money;
    // Chosen now, while the typed text is at hand, for the case that the amount passes here but is
    // refused when it is written.
    change.refused = not_an_amount(user_trigger::balance_blank, user_trigger::balance_invalid, typed);
    return change;
}

// The user's values go unused, but the parameter stays so that the signature matches the other
// checks in the table. A payment has no current value, hence no "same" refusal.
Decision check_payment(const std::string& typed, const UserValues&) {
    const std::optional<double> amount = parse_amount(typed);
    if (!amount) {
        return Refusal{not_an_amount(user_trigger::payment_blank, user_trigger::payment_invalid, typed)};
    }
    // Zero is refused along with negative amounts: 0 and -5 both stop here, while 0.01 goes on.
    if (*amount <= 0) {
        return Refusal{user_trigger::payment_low};
    }
    const std::string money = convert_money(*amount);
    // The amount is added to the balance as stored when it is written; a balance beyond what a number
    // holds is refused there.
    Change change = ask(Value{*amount}, "Add " + money + " to the selected user's balance?", money,
                        user_trigger::payment_accepted);
    change.field_text = money;
    change.refused = not_an_amount(user_trigger::payment_blank, user_trigger::payment_invalid, typed);
    return change;
}

// Titles shared by the message tables below. Each message row gives its trigger, the title, the
// kind of message and the text, where %s marks the place of the value.
constexpr const char* invalid = "Invalid Input";
constexpr const char* incomplete = "Incomplete Form";
constexpr const char* set = "User Property Set";

// Every Save may find the user gone.
constexpr TriggerText missing_message = user_missing_message;

// Each trigger list names the same triggers, in the same order, as the message list after it, so a
// new trigger belongs in both. The sizes are written by hand: an entry too many fails to compile,
// but one too few leaves a default-made entry at the end.
constexpr std::array<Trigger, 5> first_name_triggers{
    user_trigger::first_name_same, user_trigger::first_name_blank, user_trigger::first_name_space,
    user_trigger::first_name_changed, user_trigger::missing};
constexpr std::array<TriggerText, 5> first_name_messages{{
    {user_trigger::first_name_same, invalid, "warning", "The first name entered is already in use."},
    {user_trigger::first_name_blank, incomplete, "warning", "The first name must not be left blank."},
    {user_trigger::first_name_space, invalid, "warning", "The first name must not contain excessive spaces."},
    {user_trigger::first_name_changed, set, "success",
     "The selected user's first name has been set to \"%s\"."},
    missing_message,
}};
constexpr std::array<Trigger, 5> last_name_triggers{
    user_trigger::last_name_same, user_trigger::last_name_blank, user_trigger::last_name_space,
    user_trigger::last_name_changed, user_trigger::missing};
constexpr std::array<TriggerText, 5> last_name_messages{{
    {user_trigger::last_name_same, invalid, "warning", "The last name entered is already in use."},
    {user_trigger::last_name_blank, incomplete, "warning", "The last name must not be left blank."},
    {user_trigger::last_name_space, invalid, "warning", "The last name must not contain excessive spaces."},
    {user_trigger::last_name_changed, set, "success",
     "The selected user's last name has been set to \"%s\"."},
    missing_message,
}};
// No blank or invalid trigger here, since the status is chosen from a combo and not typed.
constexpr std::array<Trigger, 3> locked_triggers{user_trigger::locked_same, user_trigger::locked_changed,
                                                 user_trigger::missing};
constexpr std::array<TriggerText, 3> locked_messages{{
    {user_trigger::locked_same, invalid, "warning", "The locked status selected is already in use."},
    {user_trigger::locked_changed, set, "success",
     "The selected user's locked status has been set to \"%s\"."},
    missing_message,
}};
constexpr std::array<Trigger, 5> balance_triggers{user_trigger::balance_same, user_trigger::balance_blank,
                                                  user_trigger::balance_invalid,
                                                  user_trigger::balance_changed, user_trigger::missing};
constexpr std::array<TriggerText, 5> balance_messages{{
    {user_trigger::balance_same, invalid, "warning", "The balance entered is already in use."},
    {user_trigger::balance_blank, incomplete, "warning", "The balance must not be left blank."},
    {user_trigger::balance_invalid, invalid, "warning", "The balance must be a dollar amount."},
    {user_trigger::balance_changed, set, "success", "The selected user's balance has been set to %s."},
    missing_message,
}};
// Has a trigger for amounts that are too low in place of the balance's "same".
constexpr std::array<Trigger, 5> payment_triggers{user_trigger::payment_blank, user_trigger::payment_invalid,
                                                  user_trigger::payment_low, user_trigger::payment_accepted,
                                                  user_trigger::missing};
constexpr std::array<TriggerText, 5> payment_messages{{
    {user_trigger::payment_blank, incomplete, "warning", "The payment must not be left blank."},
    {user_trigger::payment_invalid, invalid, "warning", "The payment must be a dollar amount."},
    {user_trigger::payment_low, invalid, "warning", "The payment must be above zero."},
    {user_trigger::payment_accepted, "Payment Accepted", "success",
     "%s was added to the selected user's balance."},
    missing_message,
}};

// A column's place in the user rows the window lists; a name the layout lacks stops the build.
constexpr std::size_t users_column(std::string_view name) {
    return table_layout::users.position(name);
}

// Balance and payment carry no UserProperty, so code that reads this table must handle an empty
// one. Payment also has no column and starts empty, because it is an amount to add and not
// something a user row holds.
constexpr std::array<UserFieldForm, 5> fields{{
    {UserField::first_name, "First Name", UserProperty::first_name, UserValueShown::text,
     users_column("First Name"), check_first_name, first_name_triggers, first_name_messages},
    {UserField::last_name, "Last Name", UserProperty::last_name, UserValueShown::text,
     users_column("Last Name"), check_last_name, last_name_triggers, last_name_messages},
    {UserField::locked, "Locked", UserProperty::locked, UserValueShown::combo, users_column("Locked"),
     check_locked, locked_triggers, locked_messages},
    {UserField::balance, "Balance", std::nullopt, UserValueShown::money, users_column("Balance"),
     check_balance, balance_triggers, balance_messages},
    {UserField::payment, "Payment", std::nullopt, UserValueShown::empty, std::nullopt, check_payment,
     payment_triggers, payment_messages},
}};

// The table is read by its field's place in the enum.
constexpr bool in_enum_order() {
    // If the locked and balance rows were swapped, index 2 would hold the field with value 3, the
    // result would be false and the build would stop.
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (static_cast<std::size_t>(fields[index].field) != index) {
            return false;
        }
    }
    return true;
}
// This proves the order of the rows present, not that every field has one: a new enumerator at the
// end of UserField needs its own row here.
static_assert(in_enum_order());

}  // namespace

// The span views the constant table, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const UserFieldForm> user_field_forms() {
    return fields;
}

const UserFieldForm& user_field_form(UserField field) {
    // A field value past the end of the table makes at() throw std::out_of_range instead of
    // reading beyond it.
    return fields.at(static_cast<std::size_t>(field));
}

// The name must match a row's name exactly, including case: "Locked" is found, "locked" gives
// nothing.
std::optional<UserField> find_user_field(std::string_view name) {
    const auto* found = std::find_if(fields.begin(), fields.end(),
                                     [name](const UserFieldForm& form) { return form.name == name; });
    return found != fields.end() ? std::optional(found->field) : std::nullopt;
}

Decision check_user_property(UserField field, const std::string& typed, const UserValues& user) {
    return user_field_form(field).check(typed, user);
}

}  // namespace forms
