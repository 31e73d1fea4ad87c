// What a form's check decides about a typed value: a trigger that refuses it, or a change to confirm and
// write.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "data/data.h"

namespace forms {

struct Refusal {
    std::string trigger;
};

struct Change {
    std::string column;                       // the column written, never taken from typed text
    Value value;                              // what is written there
    std::string question;                     // the confirmation's text
    std::optional<std::string> field_text{};  // the tidied text the field shows while the question is asked
    std::string shown;                        // what the success popup names
    std::string trigger;                      // raised once written
    // Raised instead when the database refuses the value written (is_refused_value); any other failure of
    // the write, or a refusal without one, is an error.
    std::optional<std::string> refused{};
    double added = 0.0;  // what a payment adds to the balance (the History row's total)
};

using Decision = std::variant<Refusal, Change>;

// The plain change: its column and value, the question, what the success popup names and its trigger.
inline Change ask(const std::string& column, Value value, const std::string& question,
                  const std::string& shown, const std::string& trigger) {
    return {.column = column,
            .value = std::move(value),
            .question = question,
            .shown = shown,
            .trigger = trigger};
}

}  // namespace forms
