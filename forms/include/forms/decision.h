// What a form's check decides about a typed value: a trigger that refuses it, or a change to confirm and
// write; and the texts of a form's messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "data/data.h"
#include "names/name.h"

namespace forms {

// Each trigger is a constant of its form (event_trigger::title_blank); a text where one belongs does not
// compile.
using Trigger = names::Trigger;

struct Refusal {
    Trigger trigger;
};

struct Change {
    Value value;                              // what is written: the new value, or the amount a payment adds
    std::string question;                     // the confirmation's text
    std::optional<std::string> field_text{};  // the tidied text the field shows while the question is asked
    std::string shown;                        // what the success popup names
    Trigger trigger;                          // raised once written
    // Raised instead when the books refuse the value as no number they can hold; any other failure of the
    // write is an error.
    std::optional<Trigger> refused{};
};

using Decision = std::variant<Refusal, Change>;

// The plain change: its value, the question, what the success popup names and its trigger.
inline Change ask(Value value, const std::string& question, const std::string& shown, Trigger trigger) {
    return {.value = std::move(value), .question = question, .shown = shown, .trigger = trigger};
}

// One row of a form's messages: the popup of a trigger, in the window's order of messages. The text holds
// %s where the value that the change names goes.
struct TriggerText {
    Trigger trigger;
    std::string_view title;
    std::string_view icon;
    std::string_view text;
};

}  // namespace forms
