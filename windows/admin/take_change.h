// How a Save's check turns a form's decision into the change to confirm: a refusal raises its trigger, a
// change shows its tidied text in the field while the question is asked.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "common/trigger_popups.h"
#include "forms/decision.h"

template <typename Refuse, typename ShowText>
std::optional<forms::Change> take_change(forms::Decision decision, Refuse&& refuse, ShowText&& show_text) {
    if (const auto* refusal = std::get_if<forms::Refusal>(&decision)) {
        refuse(refusal->trigger);
        return std::nullopt;
    }
    forms::Change& change = std::get<forms::Change>(decision);
    if (change.field_text) {
        show_text(*change.field_text);
    }
    return std::move(change);
}
