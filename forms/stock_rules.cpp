/*
 * Checks a typed stock quantity and words the outcome of stock changes. A quantity passes the
 * blank, number and range checks in turn, and the first failure is returned as a refusal. What
 * passes becomes a change carrying its question and triggers.
 */
#include "forms/stock_rules.h"

#include <optional>

#include "forms/text_rules.h"
#include "forms/whole_number.h"

namespace forms {

Decision check_stock_quantity(StockAction action, const std::string& typed) {
    if (is_blank(typed)) {
        return Refusal{stock_trigger::quantity_blank};
    }
    const std::optional<std::int64_t> quantity = parse_whole_number(typed);
    if (!quantity) {
        return Refusal{stock_trigger::quantity_invalid};
    }
    // Built from the parsed number, so the question and the field show the same digits whatever
    // way it was typed.
    const std::string shown = std::to_string(*quantity);
    if (action == StockAction::receive) {
        // Receiving needs at least 1, while a count may be 0, since a shelf can be found empty.
        if (*quantity < 1) {
            return Refusal{stock_trigger::received_low};
        }
        Change change = ask(Value{*quantity}, "Add " + shown + " to the selected item's stock?", shown,
                            stock_trigger::received);
        change.field_text = shown;
        change.refused = stock_trigger::too_many;
        return change;
    }
    if (*quantity < 0) {
        return Refusal{stock_trigger::counted_low};
    }
    Change change = ask(Value{*quantity}, "Set the selected item's stock to " + shown + ", as counted?",
                        shown, stock_trigger::counted);
    change.field_text = shown;
    change.refused = stock_trigger::count_too_large;
    return change;
}

std::string stock_received_shown(std::int64_t stock_old, std::int64_t stock_new) {
    return "from " + std::to_string(stock_old) + " to " + std::to_string(stock_new);
}

// The value carries the sign of the difference and is negated for a loss: 10 expected, 7 counted
// and -4.5 give "7: 3 fewer than expected, a loss of $4.50".
std::string stock_counted_shown(std::int64_t expected, std::int64_t counted, double value) {
    std::string shown = std::to_string(counted);
    if (counted == expected) {
        return shown + ", as expected";
    }
    // Both at least 0, so neither difference overflows.
    if (counted < expected) {
        return shown + ": " + std::to_string(expected - counted) + " fewer than expected, a loss of " +
               convert_money(-value);
    }
    return shown + ": " + std::to_string(counted - expected) + " more than expected, " +
           convert_money(value) + " found";
}

}  // namespace forms
