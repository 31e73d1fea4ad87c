// What the Event window's Submit makes of the typed title and amount: the triggers of the failed checks,
// what each field shows afterwards and where the focus goes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/data.h"

namespace forms {

namespace event_trigger {
inline constexpr const char* title_blank = "-TITLE_BLANK-";
inline constexpr const char* title_space = "-TITLE_SPACE-";
inline constexpr const char* amount_blank = "-AMOUNT_BLANK-";
inline constexpr const char* amount_invalid = "-AMOUNT_INVALID-";
}  // namespace event_trigger

enum class EventField { none, title, amount };

struct EventFormCheck {
    std::vector<std::string> triggers{};      // in the order the checks run: amount first, title last
    std::optional<double> amount{};           // set when the amount is a dollar amount
    std::string amount_text{};                // what the Amount field shows afterwards
    std::optional<std::string> title_text{};  // what the Title field shows afterwards, when it is rewritten
    EventField focus = EventField::none;      // the topmost field that failed, or none
};

// A blank or unreadable amount empties its field; a blank title empties it; a title with excessive spaces
// or a refused character is shown repaired and, blank or not, raises its own trigger too.
EventFormCheck check_event_form(const std::string& typed_title, const std::string& typed_amount);

}  // namespace forms
