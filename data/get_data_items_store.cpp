#include "data/flat_rows.h"
#include "data/schema.h"
#include "data/table_layouts.h"

// The Store's columns alone, flat, in the stored order, then sorted by ID where they are not already: the
// Store opens on every log-in.
FlatRows get_data_items_store() {
    constexpr auto& layout = table_layout::store;
    constexpr auto positions = layout.schema_positions();
    FlatRows rows = read_flat_table(find_table_schema(layout.table), positions);
    sort_flat_rows_by_number(rows, layout.position("ID"));
    return rows;
}
