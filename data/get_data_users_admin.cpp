#include <array>

#include "data/flat_rows.h"
#include "data/schema.h"
#include "data/table_layouts.h"

// The Users window's columns alone (never the password hash), flat, in the stored order, then put in
// clean_users' order where they are not in it already.
FlatRows get_data_users_admin() {
    constexpr auto& layout = table_layout::users;
    constexpr auto positions = layout.schema_positions();
    FlatRows rows = read_flat_table(find_table_schema(layout.table), positions);
    constexpr std::array<std::size_t, 3> names{layout.position("First Name"), layout.position("Last Name"),
                                               layout.position("Username")};
    sort_flat_rows_by_lowered_texts(rows, names);
    return rows;
}
