// The Users window read again after another counter changed the users: the list and the selected user as
// the books hold them now (a balance, a lock); the search, the highlight, the scroll position and a value
// being typed or chosen kept.
#include "admin/users.h"

void follow_users_changes(ui::Window& window, UsersState& state) {
    const int top = window.table_top_row(keys::users::table);
    const bool combo = forms::user_field_form(state.property).shown == forms::UserValueShown::combo;
    const bool value_typed =
        state.selection && (combo ? state.value : std::optional(window.text_of(keys::users::value))) !=
                               get_users_value_text(*state.selection, state.property);
    load_users(window, state);
    state.table.filter(window, [&state](std::size_t index) { return match_users_row(state, index); });
    // Only the selection is highlighted: a search that now finds one user leaves it to the administrator.
    state.table.clear_highlight(window);
    if (state.selection) {
        const Value username = (*state.selection)[user_username];
        std::optional<std::size_t> found;
        for (const std::size_t index : state.table.shown()) {
            if (state.data_users.holds(index, user_username, username)) {
                found = index;
                break;
            }
        }
        if (found) {
            state.selection = state.data_users.row(*found);
            state.table.highlight(window, *found);
            window.set_text(keys::users::selection, get_users_selection_label(*state.selection));
            if (!value_typed) {
                fill_users_value(window, state);
            }
        } else {
            clear_users_selection(window, state);  // deleted at another counter, or no longer found
        }
    }
    const int rows = window.table_row_count(keys::users::table);
    window.scroll_table_to_fraction(keys::users::table,
                                    rows > 0 ? static_cast<double>(top) / static_cast<double>(rows) : 0);
}
