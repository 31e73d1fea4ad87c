// The Store's item list, its colours and the selection of an item.
#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <variant>

#include "store/store.h"
#include "store/table_cells.h"
#include "ui/play_sound.h"

namespace {

// Turns the table's highlighted row into the chosen item and keeps the selection field, its colour
// and the picture in step with that choice. The choice is a copy of the row in StoreState, so it
// outlasts a reload of the list, while data_items holds the rows that the table shows. Row numbers
// index data_items, so load_store_items must have run before a selection is applied.
void show_no_selection(ui::Window& window, StoreState& state) {
    play_sound("scrape");
    state.selection.reset();
    window.set_text(keys::store::selection, "None");
    window.set_background(keys::store::selection, ui::colour_grey28);
    show_store_picture(window, ui::picture_data("preview_no_selection"));
}

bool same_item(const std::optional<Row>& selection, const Row& item) {
    // Compared by ID alone: a changed stock or price is still the same item. The has_value test
    // must stand first, as it guards the dereference.
    return selection.has_value() && (*selection)[item_id] == item[item_id];
}

}  // namespace

bool apply_store_selection(ui::Window& window, StoreState& state) {
    const std::optional<std::size_t> index = state.table.highlighted(window);
    if (!index) {
        show_no_selection(window, state);
        window.focus(keys::store::search);
        return false;
    }
    const Row item = state.data_items.row(*index);
    // Choosing the same item again leaves field and picture alone, yet still returns true: the
    // result tells that a row was highlighted, not that the selection changed.
    if (same_item(state.selection, item)) {
        play_sound("nope");
    } else {
        play_sound("click");
        state.selection = item;
        window.set_text(keys::store::selection, get_store_selection_text(state));
        window.set_background(keys::store::selection, ui::colour_green);
        // The picture is read afresh at each selection; the list itself holds no pictures.
        const Value picture = get_value_table("Items", "ID", item[item_id], "Image");
        // QByteArray copies the bytes, so they outlive the local blob. A value of another kind,
        // none included, gets the placeholder picture.
        if (const auto* blob = std::get_if<Blob>(&picture)) {
            window.set_picture(keys::store::image, QByteArray(reinterpret_cast<const char*>(blob->data()),
                                                              static_cast<qsizetype>(blob->size())));
        } else {
            show_store_picture(window, ui::picture_data("preview_no_image"));
        }
    }
    window.focus(keys::store::search);
    return true;
}

void load_store_items(ui::Window& window, StoreState& state) {
    state.data_items = get_data_items_store();  // pictures are read one at a time
    state.names_searchable.clear();             // made again by the first name search that needs them
    // A fresh list: the table is refilled even when it holds as many rows as before.
    state.table.set_cells(window, get_layout_cells(state.data_items, table_layout::store.columns));
}

void refresh_store_item(ui::Window& window, StoreState& state, const Value& id) {
    const std::optional<std::size_t> row = find_item_row(state.data_items, id);
    if (!row) {
        load_store_items(window, state);  // not in the list as it was read: read it all again
        return;
    }
    // Only the stock is read again; name and price stay as loaded, and the copy in state.selection
    // is not touched.
    state.data_items.set_value(*row, item_stock, get_value_table("Items", "ID", id, "Stock"));
    window.redraw_table_row(keys::store::table, *row);
}

void show_store_picture(ui::Window& window, const QByteArray& picture) {
    if (window.picture_of(keys::store::image) != picture) {
        window.set_picture(keys::store::image, picture);
    }
}

std::string get_store_money_colour(const StoreState& state) {
    // A guest's money is an amount owed, so 5.00 is red here but green for a user.
    if (state.mode == Mode::guest) {
        return state.money > 0 ? ui::colour_red : ui::colour_grey28;
    }
    if (state.money < 0) {
        return ui::colour_red;
    }
    return state.money > 0 ? ui::colour_green : ui::colour_grey28;
}

std::string get_store_mode_colour(const std::string& search) {
    if (search == "ID") {
        return ui::colour_orange;
    }
    if (search == "Barcode") {
        return ui::colour_purple;
    }
    return ui::colour_blue;
}

std::string get_store_selection_text(const StoreState& state) {
    if (!state.selection) {
        return "None";
    }
    return " " + get_cell_text((*state.selection)[item_name]) + " ";
}

void select_store_item(ui::Window& window, StoreState& state) {
    // Events are cleared only after a highlighted row; follow_store_search skips this step by
    // calling apply_store_selection itself.
    if (apply_store_selection(window, state)) {
        clear_events(window);
    }
}

void clear_store_selection(ui::Window& window, StoreState& state) {
    state.table.clear_highlight(window);
    show_no_selection(window, state);
    window.focus(keys::store::search);
}
