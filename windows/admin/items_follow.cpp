// The Items window read again after another counter changed the items: the list and the selected item as
// the books hold them now; the search, the highlight, the scroll position and a value being typed kept.
#include "admin/items.h"
#include "store/table_cells.h"

void follow_items_changes(ui::Window& window, ItemsState& state) {
    const int top = window.table_top_row(keys::items::table);
    // A value the administrator has begun to type stays; one the window filled in follows the books.
    const bool value_typed = state.selection && window.text_of(keys::items::value) !=
                                                    get_items_value_text(*state.selection, state.property);
    load_items(window, state);
    if (!state.query.empty()) {
        filter_items(window, state);
    }
    // Only the selection is highlighted: a search that now finds one item leaves it to the administrator.
    state.table.clear_highlight(window);
    if (state.selection) {
        const std::optional<std::size_t> row =
            find_item(state, item_column_id, (*state.selection)[item_column_id]);
        if (row) {
            state.selection = state.data_items.row(*row);
            state.table.highlight(window, *row);
            window.set_text(keys::items::selection, get_cell_text((*state.selection)[item_column_name]));
            if (!value_typed) {
                fill_items_value(window, state);
            }
        } else {
            clear_items_selection(window, state);  // deleted at another counter, or no longer found
        }
    }
    const int rows = window.table_row_count(keys::items::table);
    window.scroll_table_to_fraction(keys::items::table,
                                    rows > 0 ? static_cast<double>(top) / static_cast<double>(rows) : 0);
}
