// The Store read again after another counter changed the items or the user: the list, the selection and
// the balance as the books hold them now, the search, the highlight and the scroll position kept.
#include "store/store.h"

namespace {

std::optional<std::size_t> index_of(const FlatRows& data_items, const Value& id) {
    std::size_t low = 0;
    std::size_t high = data_items.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (data_items.value(middle, item_id) < id) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == data_items.size() || !data_items.holds(low, item_id, id)) {
        return std::nullopt;
    }
    return low;
}

}  // namespace

void follow_store_changes(ui::Window& window, StoreState& state) {
    const int top = window.table_top_row(keys::store::table);
    load_store_items(window, state);
    if (!state.query.empty()) {
        static_cast<void>(search_store_items(window, state));  // shows what the search showed
    }
    // Only the selection is highlighted: a search that now finds one item leaves it to the customer.
    state.table.clear_highlight(window);
    if (state.selection) {
        if (const std::optional<std::size_t> index =
                index_of(state.data_items, (*state.selection)[item_id])) {
            state.selection = state.data_items.row(*index);  // its price, stock and name as they are now
            state.table.highlight(window, *index);
        } else {
            // No longer sold: nothing is selected, as a search that no longer finds it leaves it.
            state.selection.reset();
            window.set_background(keys::store::selection, ui::colour_grey28);
            show_store_picture(window, ui::picture_data("preview_no_selection"));
        }
        window.set_text(keys::store::selection, get_store_selection_text(state));
    }
    const int rows = window.table_row_count(keys::store::table);
    window.scroll_table_to_fraction(keys::store::table,
                                    rows > 0 ? static_cast<double>(top) / static_cast<double>(rows) : 0);
    if (state.mode != Mode::guest && state.username &&
        get_exists_table("Users", "Username", Value{*state.username})) {
        state.money = round_to_cents(
            value_amount(get_value_table("Users", "Username", Value{*state.username}, "Balance")));
        window.set_text(keys::store::money, convert_money(state.money));
        window.set_background(keys::store::money, get_store_money_colour(state));
    }
}
