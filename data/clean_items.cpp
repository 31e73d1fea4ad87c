#include "data/data.h"
#include "data/rows.h"

Rows clean_items(const Rows& rows) {
    return clean_items(Rows(rows));
}

// Items rows as stored -> the Items window's layout, which leaves out the picture. The rows are reshaped
// where they stand: the Items window does this at every Save.
Rows clean_items(Rows&& rows) {
    constexpr auto& layout = table_layout::items;
    constexpr auto positions = layout.schema_positions();
    constexpr std::size_t identifier = layout.position("ID");
    check_row_width(rows, find_table_schema(layout.table).columns.size(), "clean_items");
    Rows cleaned = std::move(rows);
    reshape_rows(cleaned, positions);
    sort_rows_by_identifier(cleaned, identifier);
    return cleaned;
}
