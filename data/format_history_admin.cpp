#include <algorithm>

#include "data/data.h"
#include "data/rows.h"

Rows format_history_admin(const Rows& rows) {
    return format_history_admin(Rows(rows));
}

namespace {

// History rows as stored -> the History window's layout, with the ID last, newest row first, formatted in
// the same pass when asked. The History window reads a row's ID from the last place when it deletes rows.
Rows reshape_history(Rows&& rows, bool formatted, std::string_view function) {
    constexpr auto& layout = table_layout::history;
    constexpr auto positions = layout.schema_positions();
    check_row_width(rows, find_table_schema(layout.table).columns.size(), function);
    Rows reshaped = std::move(rows);
    std::reverse(reshaped.begin(), reshaped.end());
    reshape_rows(reshaped, positions,
                 formatted ? std::span<const LayoutColumn>(layout.columns) : std::span<const LayoutColumn>());
    return reshaped;
}

}  // namespace

Rows format_history_admin(Rows&& rows) {
    return reshape_history(std::move(rows), true, "format_history_admin");
}

Rows arrange_history_admin(Rows&& rows) {
    return reshape_history(std::move(rows), false, "arrange_history_admin");
}
