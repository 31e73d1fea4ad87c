#include <algorithm>

#include "data/data.h"
#include "data/rows.h"

// History rows: ID, Date, Time, User, Mode, Action, Description, Total, Old Balance, New Balance,
// Old Stock, New Stock, Profit -> the same with ID last, newest row first. The History window reads a
// row's ID from the last place when it deletes rows.
Rows format_history_admin(const Rows& rows) {
    check_row_width(rows, 13, "format_history_admin");
    Rows formatted;
    formatted.reserve(rows.size());
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        Row shown(row->begin() + 1, row->end());
        shown.push_back(row->front());
        for (Value& value : shown) {
            if (std::holds_alternative<std::monostate>(value)) {
                value = get_marker_empty();
            } else {
                value = format_money_value(value);
            }
        }
        formatted.push_back(std::move(shown));
    }
    return formatted;
}
