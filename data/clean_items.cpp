#include "data/data.h"
#include "data/rows.h"

// Items rows: ID, Name, Price, Profit, Stock, Barcode, Image -> ID, Name, Price, Profit, Stock, Barcode.
Rows clean_items(const Rows& rows) {
    check_row_width(rows, 7, "clean_items");
    Rows cleaned;
    cleaned.reserve(rows.size());
    for (const Row& row : rows) {
        cleaned.emplace_back(row.begin(), row.begin() + 6);
    }
    sort_rows_by_identifier(cleaned);
    return cleaned;
}
