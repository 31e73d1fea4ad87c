// A form's messages as the popups of its triggers, each %s filled with the value that its change names.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "forms/decision.h"
#include "ui/popups.h"

// `shown` gives the value for a trigger's message; it is asked only about messages that hold %s.
inline std::vector<TriggerPopup> trigger_popups(std::span<const forms::TriggerText> messages,
                                                const std::function<std::string(forms::Trigger)>& shown) {
    std::vector<TriggerPopup> popups;
    popups.reserve(messages.size());
    for (const forms::TriggerText& message : messages) {
        std::string text(message.text);
        if (const std::size_t place = text.find("%s"); place != std::string::npos) {
            text.replace(place, 2, shown(message.trigger));
        }
        popups.push_back({.trigger = message.trigger,
                          .title = std::string(message.title),
                          .icon = std::string(message.icon),
                          .text = std::move(text)});
    }
    return popups;
}

// The same with one value for every message that names one.
inline std::vector<TriggerPopup> trigger_popups(std::span<const forms::TriggerText> messages,
                                                const std::string& shown = {}) {
    return trigger_popups(messages, [&shown](forms::Trigger) { return shown; });
}
