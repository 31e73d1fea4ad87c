// How a Save's check turns a form's decision into the change to confirm: a refusal raises its trigger, a
// change shows its tidied text in the field while the question is asked. And a form's messages as the
// popups of its triggers.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "forms/decision.h"
#include "ui/popups.h"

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

// The popups of a form's messages, each %s filled with `shown`, the value that the change names.
inline std::vector<TriggerPopup> trigger_popups(std::span<const forms::TriggerText> messages,
                                                const std::string& shown) {
    std::vector<TriggerPopup> popups;
    popups.reserve(messages.size());
    for (const forms::TriggerText& message : messages) {
        std::string text(message.text);
        if (const std::size_t place = text.find("%s"); place != std::string::npos) {
            text.replace(place, 2, shown);
        }
        popups.push_back({.trigger = std::string(message.trigger),
                          .title = std::string(message.title),
                          .icon = std::string(message.icon),
                          .text = std::move(text)});
    }
    return popups;
}
