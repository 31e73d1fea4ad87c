#include "forms/event_rules.h"

#include <stdexcept>

#include "forms/text_rules.h"

namespace forms {

EventFormCheck check_event_form(const std::string& typed_title, const std::string& typed_amount) {
    EventFormCheck check;
    if (is_blank(typed_amount)) {
        check.focus = EventField::amount;
        check.triggers.emplace_back(event_trigger::amount_blank);
    } else {
        try {
            check.amount = convert_money(typed_amount);
            check.amount_text = convert_money(*check.amount);
        } catch (const std::invalid_argument&) {
            check.focus = EventField::amount;
            check.triggers.emplace_back(event_trigger::amount_invalid);
        }
    }
    if (is_blank(typed_title)) {
        check.title_text = "";
        check.focus = EventField::title;
        check.triggers.emplace_back(event_trigger::title_blank);
    }
    // A refused character is repaired with the spaces: a control or separator becomes a space, an
    // invisible character goes.
    if (has_excessive_spaces(typed_title) || contains_refused_character(typed_title)) {
        check.title_text = normal_spaces(without_refused_characters(typed_title));
        // The repaired title is where the user looks next, unless another field failed.
        if (check.triggers.empty()) {
            check.focus = EventField::title;
        }
        check.triggers.emplace_back(event_trigger::title_space);
    }
    return check;
}

}  // namespace forms
