/*
 * Turns stored values into what the tables show. format_shown_value rewrites one value in place by
 * its Shown rule, format_shown_values does so along a row, and shown_text gives the outcome as a
 * string and leaves the value itself alone.
 */
#include <cstdint>
#include <variant>

#include "data/rows.h"

namespace {

// Any non-zero number counts as set.
std::string flag_text(const Value& value) {
    // Only an integer can count as set: none, a double or a text gives False.
    const auto* number = std::get_if<std::int64_t>(&value);
    return number != nullptr && *number != 0 ? "True" : "False";
}

}  // namespace

void format_shown_value(Value& value, Shown shown) {
    const bool none = std::holds_alternative<std::monostate>(value);
    switch (shown) {
        case Shown::as_stored:
        case Shown::hidden:
            return;
        case Shown::money:
            value = format_money_value(value);
            return;
        case Shown::flag:
            value = flag_text(value);
            return;
        case Shown::marked:
            if (none) {
                value = get_marker_empty();
            }
            return;
        case Shown::money_marked:
            value = none ? Value{get_marker_empty()} : format_money_value(value);
            return;
    }
}

void format_shown_values(Row& row, std::span<const LayoutColumn> columns) {
    // The row needs at least as many values as there are columns; values beyond them stay as they
    // are.
    for (std::size_t position = 0; position < columns.size(); ++position) {
        format_shown_value(row[position], columns[position].shown);
    }
}

std::string shown_text(const Value& value, Shown shown) {
    // The rule is applied to a copy, and a second call with as_stored turns the outcome into text,
    // so this recurses only once.
    if (shown != Shown::as_stored) {
        Value formatted = value;
        format_shown_value(formatted, shown);
        return shown_text(formatted, Shown::as_stored);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*number);
    }
    if (const auto* amount = std::get_if<double>(&value)) {
        return convert_money(*amount);
    }
    return get_marker_empty();
}
