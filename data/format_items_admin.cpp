#include "data/data.h"
#include "data/rows.h"

// clean_items rows, their values as the Items window's table shows them.
Rows format_items_admin(const Rows& rows) {
    check_row_width(rows, table_layout::items.size(), "format_items_admin");
    Rows formatted = rows;
    for (Row& row : formatted) {
        format_shown_values(row, table_layout::items.columns);
    }
    return formatted;
}
