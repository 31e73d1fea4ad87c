#include "data/data.h"
#include "data/rows.h"

// clean_users rows, their values as the Users window's table shows them.
Rows format_users_admin(const Rows& rows) {
    check_row_width(rows, table_layout::users.size(), "format_users_admin");
    Rows formatted = rows;
    for (Row& row : formatted) {
        format_shown_values(row, table_layout::users.columns);
    }
    return formatted;
}
