#include "data/data.h"
#include "data/rows.h"

namespace {

constexpr auto& layout = table_layout::store;
constexpr auto positions = layout.schema_positions();
constexpr std::size_t identifier = layout.position("ID");

}  // namespace

// Items rows as stored -> the Store's layout, without the picture.
Rows clean_items_store(const Rows& rows) {
    check_row_width(rows, find_table_schema(layout.table).columns.size(), "clean_items_store");
    Rows cleaned;
    cleaned.reserve(rows.size());
    for (const Row& row : rows) {
        cleaned.push_back(pick_values(row, positions));
    }
    sort_rows_by_identifier(cleaned, identifier);
    return cleaned;
}

// The same, the values moved rather than copied.
Rows clean_items_store(Rows&& rows) {
    check_row_width(rows, find_table_schema(layout.table).columns.size(), "clean_items_store");
    reshape_rows(rows, positions);
    sort_rows_by_identifier(rows, identifier);
    return std::move(rows);
}
