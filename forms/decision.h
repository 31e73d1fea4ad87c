// What a form's check decides about a typed value: a trigger that refuses it, or a change to confirm and
// write.
#pragma once

#include <optional>
#include <string>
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
    // Raised instead when the database refuses the write; without one, the refusal is an error.
    std::optional<std::string> refused{};
    double added = 0.0;  // what a payment adds to the balance (the History row's total)
};

using Decision = std::variant<Refusal, Change>;

}  // namespace forms
