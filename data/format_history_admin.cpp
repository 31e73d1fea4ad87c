#include <algorithm>

#include "data/data.h"
#include "data/rows.h"

Rows format_history_admin(const Rows& rows) {
    return format_history_admin(Rows(rows));
}

// History rows: ID, Date, Time, User, Mode, Action, Description, Total, Old Balance, New Balance,
// Old Stock, New Stock, Profit -> the same with ID last, newest row first. The History window reads a
// row's ID from the last place when it deletes rows.
Rows format_history_admin(Rows&& rows) {
    check_row_width(rows, 13, "format_history_admin");
    Rows formatted = std::move(rows);
    std::reverse(formatted.begin(), formatted.end());
    for (Row& row : formatted) {
        std::rotate(row.begin(), row.begin() + 1, row.end());
        for (Value& value : row) {
            if (std::holds_alternative<std::monostate>(value)) {
                value = get_marker_empty();
            } else if (std::holds_alternative<double>(value)) {
                value = format_money_value(value);
            }
        }
    }
    return formatted;
}
