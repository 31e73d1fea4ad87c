#include "forms/user_rules.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "forms/text_rules.h"

namespace forms {

namespace {

Decision check_name(const std::string& column, const std::string& words, const std::string& trigger,
                    const std::string& typed, const std::string& current) {
    if (typed == current) {
        return Refusal{trigger + "_SAME-"};
    }
    if (is_blank(typed)) {
        return Refusal{trigger + "_BLANK-"};
    }
    if (has_excessive_spaces(typed) || contains_refused_character(typed)) {
        return Refusal{trigger + "_SPACE-"};
    }
    return ask(column, Value{typed}, "Set the selected user's " + words + " to \"" + typed + "\"?", typed,
               trigger + "_CHANGED-");
}

Decision check_locked(const std::string& chosen, bool locked) {
    if (chosen == (locked ? "True" : "False")) {
        return Refusal{"-LOCKED_SAME-"};
    }
    return ask("Locked", Value{std::int64_t{chosen == "True" ? 1 : 0}},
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

// An amount the database refuses to store is reported like one that is no amount at all.
std::string not_an_amount(const std::string& prefix, const std::string& typed) {
    return prefix + (is_blank(typed) ? "_BLANK-" : "_INVALID-");
}

Decision check_balance(const std::string& typed, double current) {
    const std::optional<double> amount = parse_amount(typed);
    if (!amount) {
        return Refusal{not_an_amount("-BALANCE", typed)};
    }
    if (round_to_cents(*amount) == round_to_cents(current)) {
        return Refusal{"-BALANCE_SAME-"};
    }
    const std::string money = convert_money(*amount);
    Change change = ask("Balance", Value{*amount}, "Set the selected user's balance to " + money + "?", money,
                        "-BALANCE_CHANGED-");
    change.field_text = money;
    change.refused = not_an_amount("-BALANCE", typed);
    return change;
}

Decision check_payment(const std::string& typed, double balance) {
    const std::optional<double> amount = parse_amount(typed);
    if (!amount) {
        return Refusal{not_an_amount("-PAYMENT", typed)};
    }
    if (*amount <= 0) {
        return Refusal{"-PAYMENT_LOW-"};
    }
    const std::string money = convert_money(*amount);
    // A balance beyond what a number holds is refused by the write, like any amount the database cannot
    // store.
    Change change = ask("Balance", Value{round_to_cents(balance + *amount)},
                        "Add " + money + " to the selected user's balance?", money, "-PAYMENT_ACCEPTED-");
    change.field_text = money;
    change.refused = not_an_amount("-PAYMENT", typed);
    change.added = *amount;
    return change;
}

}  // namespace

Decision check_user_property(const std::string& property, const std::string& typed, const UserValues& user) {
    if (property == "First Name") {
        return check_name("First Name", "first name", "-FIRST_NAME", typed, user.first_name);
    }
    if (property == "Last Name") {
        return check_name("Last Name", "last name", "-LAST_NAME", typed, user.last_name);
    }
    if (property == "Locked") {
        return check_locked(typed, user.locked);
    }
    if (property == "Balance") {
        return check_balance(typed, user.balance);
    }
    if (property == "Payment") {
        return check_payment(typed, user.balance);
    }
    throw std::invalid_argument("A user has no property \"" + property + "\" that Save checks.");
}

}  // namespace forms
