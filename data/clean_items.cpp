#include "data/data.h"
#include "data/rows.h"

Rows clean_items(const Rows& rows) {
    return clean_items(Rows(rows));
}

// Items rows: ID, Name, Price, Profit, Stock, Barcode, Image -> ID, Name, Price, Profit, Stock, Barcode.
// The rows are reshaped where they stand: the Items window does this at every Save.
Rows clean_items(Rows&& rows) {
    check_row_width(rows, 7, "clean_items");
    Rows cleaned = std::move(rows);
    for (Row& row : cleaned) {
        row.pop_back();
    }
    sort_rows_by_identifier(cleaned);
    return cleaned;
}
