#include "data/data.h"
#include "data/rows.h"

// clean_items_store rows: ID, Name, Price, Stock, Barcode, Profit.
Rows format_items_store(const Rows& rows) {
    check_row_width(rows, 6, "format_items_store");
    Rows formatted = rows;
    for (Row& row : formatted) {
        row[2] = format_money_value(row[2]);
    }
    return formatted;
}
