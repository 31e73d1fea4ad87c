// What the Event window's Submit makes of the typed title and amount: the triggers of the failed checks,
// what each field shows afterwards and where the focus goes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/data.h"
#include "forms/decision.h"

namespace forms {

namespace event_trigger {
inline constexpr Trigger title_blank{"-TITLE_BLANK-"};
inline constexpr Trigger title_space{"-TITLE_SPACE-"};
inline constexpr Trigger amount_blank{"-AMOUNT_BLANK-"};
inline constexpr Trigger amount_invalid{"-AMOUNT_INVALID-"};
// Once the event is in the history log.
inline constexpr Trigger recorded{"-EVENT_RECORDED-"};
}  // namespace event_trigger

// Every trigger of the Event form, and its messages in the order they are shown. %s is the event recorded.
inline constexpr std::array<Trigger, 5> event_triggers{
    event_trigger::title_blank, event_trigger::title_space, event_trigger::amount_blank,
    event_trigger::amount_invalid, event_trigger::recorded};
inline constexpr std::array<TriggerText, 5> event_messages{{
    {event_trigger::title_blank, "Incomplete Form", "warning", "The title must not be left blank."},
    {event_trigger::title_space, "Invalid Input", "warning", "The title must not contain excessive spaces."},
    {event_trigger::amount_blank, "Incomplete Form", "warning", "The amount must not be left blank."},
    {event_trigger::amount_invalid, "Invalid Input", "warning", "The amount must be a dollar amount."},
    {event_trigger::recorded, "Event Recorded", "success", "Recorded %s to history."},
}};

enum class EventField { none, title, amount };

struct EventFormCheck {
    std::vector<Trigger> triggers{};          // in the order the checks run: amount first, title last
    std::optional<double> amount{};           // set when the amount is a dollar amount
    std::string amount_text{};                // what the Amount field shows afterwards
    std::optional<std::string> title_text{};  // what the Title field shows afterwards, when it is rewritten
    EventField focus = EventField::none;      // the topmost field that failed, or none
};

// A blank or unreadable amount empties its field; a blank title empties it; a title with excessive spaces
// or a refused character is shown repaired and, blank or not, raises its own trigger too.
EventFormCheck check_event_form(const std::string& typed_title, const std::string& typed_amount);

}  // namespace forms
