#include <algorithm>

#include "data/data.h"
#include "data/rows.h"

// Items rows: ID, Name, Price, Profit, Stock, Barcode, Image -> ID, Name, Price, Stock, Barcode, Profit.
Rows clean_items_store(const Rows& rows) {
    check_row_width(rows, 7, "clean_items_store");
    Rows cleaned;
    cleaned.reserve(rows.size());
    for (const Row& row : rows) {
        cleaned.push_back(Row{row[0], row[1], row[2], row[4], row[5], row[3]});
    }
    sort_rows_by_identifier(cleaned);
    return cleaned;
}

Rows clean_items_store(Rows&& rows) {
    check_row_width(rows, 7, "clean_items_store");
    for (Row& row : rows) {
        // Profit moves behind Stock and Barcode; the picture's place goes. Values are moved, not copied.
        std::rotate(row.begin() + 3, row.begin() + 4, row.begin() + 6);
        row.pop_back();
    }
    sort_rows_by_identifier(rows);
    return std::move(rows);
}
