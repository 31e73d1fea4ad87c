#include <algorithm>

#include "data/data.h"
#include "data/rows.h"

Rows format_history_admin(const Rows& rows) {
    return format_history_admin(Rows(rows));
}

// History rows as stored -> the History window's layout, with the ID last, newest row first. The History
// window reads a row's ID from the last place when it deletes rows.
Rows format_history_admin(Rows&& rows) {
    constexpr auto& layout = table_layout::history;
    constexpr auto positions = layout.schema_positions();
    check_row_width(rows, find_table_schema(layout.table).columns.size(), "format_history_admin");
    Rows formatted = std::move(rows);
    std::reverse(formatted.begin(), formatted.end());
    reshape_rows(formatted, positions, layout.columns);
    return formatted;
}
