#include "data/data.h"
#include "data/rows.h"

// clean_items rows: ID, Name, Price, Profit, Stock, Barcode.
Rows format_items_admin(const Rows& rows) {
    check_row_width(rows, 6, "format_items_admin");
    Rows formatted = rows;
    for (Row& row : formatted) {
        row[2] = format_money_value(row[2]);
        row[3] = format_money_value(row[3]);
        if (std::holds_alternative<std::monostate>(row[5])) {
            row[5] = get_marker_empty();
        }
    }
    return formatted;
}
