// The Items window's list: read without pictures, searched by name, and the selection kept in step with the
// table's highlighted row.
#include <QByteArray>
#include <algorithm>
#include <numeric>
#include <variant>

#include "ui/play_sound.h"
#include "windows/items.h"
#include "windows/store.h"

namespace {

// Tests the stored type: text unchanged, whole numbers in digits, doubles as money text. Whatever
// else the value holds, such as nothing, becomes the empty marker.
std::string cell_text(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*number);
    }
    if (const auto* amount = std::get_if<double>(&value)) {
        return convert_money(*amount);
    }
    return get_marker_empty();
}

// The window's own changes of the table raise its event like a click does; those echoes are taken out of
// the queue, while every other event (keys typed meanwhile) keeps its place and order.
}  // namespace

void drop_items_table_echoes(ui::Window& window) {
    std::vector<ui::Event> kept;
    for (ui::Event event = window.read_without_waiting(); event != ui::no_event;
         event = window.read_without_waiting()) {
        if (event != key_items_table) {
            kept.push_back(std::move(event));
        }
    }
    // Put back only once the queue has been drained; pushing inside the loop above would hand it
    // the same events again without end.
    for (const ui::Event& event : kept) {
        window.push_event(event);
    }
}

void show_items_rows(ui::Window& window, const ItemsState& state) {
    // The filtered indices are distinct and ascending, so equal sizes mean the whole list in its
    // own order, and the prepared rows can go to the table without being copied.
    if (state.data_items_filtered.size() == state.table_rows_all.size()) {
        window.set_table_rows(key_items_table, state.table_rows_all);
    } else {
        std::vector<std::vector<std::string>> cells;
        cells.reserve(state.data_items_filtered.size());
        for (const std::size_t index : state.data_items_filtered) {
            cells.push_back(state.table_rows_all[index]);
        }
        window.set_table_rows(key_items_table, cells);
    }
    drop_items_table_echoes(window);
}

namespace {

// The picture is read afresh at each selection; the list itself holds no pictures.
void show_selected_picture(ui::Window& window, const Row& item) {
    const Value picture = get_value_table("Items", "ID", item[item_column_id], "Image");
    if (const auto* blob = std::get_if<Blob>(&picture)) {
        // This QByteArray constructor copies the bytes, so the picture outlives the local value it
        // was read into.
        window.set_picture(key_items_image, QByteArray(reinterpret_cast<const char*>(blob->data()),
                                                       static_cast<qsizetype>(blob->size())));
    } else {
        show_items_picture(window, ui::picture_data("preview_no_image"));
    }
}

// What a highlighted row does: a new item is selected with "click", the selected one again says "nope".
// After the administrator's own choice the events still waiting are discarded, so that one change acts
// once; after the window's highlight only the table's echo goes, and keys typed meanwhile keep their order.
void take_highlighted_item(ui::Window& window, ItemsState& state, int row, bool by_administrator) {
    // A table row is a position in the filtered list, which in turn gives the index in data_items:
    // with filtered indices 2, 5, 9, row 1 is data_items[5]. The row is not checked here, so
    // callers must pass one that is shown.
    const Row& item = state.data_items[state.data_items_filtered[static_cast<std::size_t>(row)]];
    // Whole rows are compared, not just IDs, so an item whose values changed since it was selected
    // counts as a new choice. With no selection the comparison is false.
    if (state.selection == item) {
        play_sound("nope");
    } else {
        play_sound("click");
        // The selection is a copy of the row, so it stays valid when data_items is read afresh.
        state.selection = item;
        window.set_text(key_items_selection, cell_text(item[item_column_name]));
        window.set_background(key_items_selection, ui::colour_green);
        show_selected_picture(window, item);
    }
    if (by_administrator) {
        clear_events(window);
    } else {
        drop_items_table_echoes(window);
    }
    // Runs for a repeated highlight too, which puts the selected item's value back over whatever
    // was typed in the field.
    fill_items_value(window, state);
    window.focus(key_items_search);
}

// Only the first highlighted row counts. A row outside the filtered list is treated as no
// highlight, which makes the result fit for indexing in take_highlighted_item.
std::optional<int> highlighted_row(const ui::Window& window, const ItemsState& state) {
    const std::vector<int> rows = window.selected_rows(key_items_table);
    if (rows.empty() || rows.front() < 0 ||
        static_cast<std::size_t>(rows.front()) >= state.data_items_filtered.size()) {
        return std::nullopt;
    }
    return rows.front();
}

// The audible form of clear_items_selection, for a selected item that can no longer be found among
// the shown rows.
void drop_selection(ui::Window& window, ItemsState& state) {
    play_sound("scrape");
    clear_items_selection(window, state);
    window.focus(key_items_search);
}

}  // namespace

// Names and queries must both take this form, because match_items compares them as they are: "Diet
// Cola" becomes "dietcola", which a search for "tco" finds.
std::string get_items_search_text(const std::string& text) {
    return lower_text(remove_spaces(text));
}

// Fills three lists that share one index per item, so the formatted rows must come back in the
// order of data_items. The filtered indices still refer to the former list afterwards; match_items
// has to run before they are used again.
void read_items(ItemsState& state) {
    state.data_items = clean_items(get_data_items());
    Rows shown = format_items_admin(state.data_items);
    state.names_searchable.clear();
    state.table_rows_all.clear();
    state.names_searchable.reserve(state.data_items.size());
    state.table_rows_all.reserve(shown.size());
    for (const Row& item : state.data_items) {
        state.names_searchable.push_back(get_items_search_text(cell_text(item[item_column_name])));
    }
    for (Row& row : shown) {
        std::vector<std::string>& cells = state.table_rows_all.emplace_back();
        cells.reserve(row.size());
        for (Value& value : row) {
            // The formatted rows are local and dropped at the end, so their texts are moved out
            // rather than copied.
            if (auto* text = std::get_if<std::string>(&value)) {
                cells.push_back(std::move(*text));
            } else {
                cells.push_back(cell_text(value));
            }
        }
    }
}

void match_items(ItemsState& state) {
    state.data_items_filtered.clear();
    // Without a query every index is listed, 0, 1, 2 and so on, with no need to search the names.
    if (state.query.empty()) {
        state.data_items_filtered.resize(state.data_items.size());
        std::iota(state.data_items_filtered.begin(), state.data_items_filtered.end(), std::size_t{0});
        return;
    }
    for (std::size_t index = 0; index < state.names_searchable.size(); ++index) {
        if (state.names_searchable[index].find(state.query) != std::string::npos) {
            state.data_items_filtered.push_back(index);
        }
    }
}

// The query is cleared before matching so that all items are shown. The selection is left alone; a
// caller that needs it in step with the new rows has to set or clear it.
void load_items(ui::Window& window, ItemsState& state) {
    read_items(state);
    state.query.clear();
    match_items(state);
    show_items_rows(window, state);
}

// Works on the list already in memory, without reading the database, and leaves the selection as
// it was.
void filter_items(ui::Window& window, ItemsState& state) {
    match_items(state);
    show_items_rows(window, state);
}

// The reverse of the lookup in take_highlighted_item: with filtered indices 2, 5, 9, index 9 gives
// row 2, and index 3, being filtered out, gives -1.
int find_items_row(const ItemsState& state, std::size_t index) {
    const auto found = std::find(state.data_items_filtered.begin(), state.data_items_filtered.end(), index);
    return found == state.data_items_filtered.end()
               ? -1
               : static_cast<int>(found - state.data_items_filtered.begin());
}

// Handles three cases: a highlighted row is taken as the administrator's choice, no highlight and
// no selection only returns the focus to the search, and a highlight taken away is restored if the
// item is still shown.
void select_items_row(ui::Window& window, ItemsState& state) {
    if (const std::optional<int> row = highlighted_row(window, state)) {
        take_highlighted_item(window, state, *row, true);
        return;
    }
    if (!state.selection) {
        window.focus(key_items_search);
        return;
    }
    // The administrator can move the highlight but not take it away (a Ctrl-click on the highlighted row):
    // the selected item's row is highlighted again.
    for (std::size_t index = 0; index < state.data_items.size(); ++index) {
        // The index is found by comparing whole rows, then translated to a table row. An item
        // hidden by the search gives -1 and the loop goes on, ending in drop_selection.
        if (state.data_items[index] == *state.selection) {
            const int row = find_items_row(state, index);
            if (row >= 0) {
                // Only the highlight is put back; its echo is dropped so that it does not come
                // round as another choice and sound "nope".
                window.select_rows(key_items_table, {row});
                drop_items_table_echoes(window);
                window.focus(key_items_search);
                return;
            }
        }
    }
    drop_selection(window, state);
}

void highlight_items_row(ui::Window& window, ItemsState& state, int row) {
    // The highlight must be set before its echo can be dropped. The row has to be one of the
    // filtered list, since it is used as an index next.
    window.select_rows(key_items_table, {row});
    drop_items_table_echoes(window);
    take_highlighted_item(window, state, row, false);
}

// The table is cleared and its echo dropped first, so the change does not return as an event. The
// query and the filtered rows stay as they are.
void clear_items_selection(ui::Window& window, ItemsState& state) {
    window.clear_selection(key_items_table);
    drop_items_table_echoes(window);
    state.selection.reset();
    window.set_text(key_items_selection, "None");
    window.set_background(key_items_selection, ui::colour_grey28);
    window.set_text(key_items_value, "");
    show_items_picture(window, ui::picture_data("preview_no_selection"));
}

std::string get_items_value_text(const Row& item, const std::string& property) {
    if (property == "ID") {
        return cell_text(item[item_column_id]);
    }
    if (property == "Name") {
        return cell_text(item[item_column_name]);
    }
    if (property == "Price") {
        return cell_text(item[item_column_price]);
    }
    if (property == "Profit") {
        return cell_text(item[item_column_profit]);
    }
    if (property == "Stock") {
        return cell_text(item[item_column_stock]);
    }
    if (property == "Barcode") {
        // An item without a barcode gives an empty field here, not the empty marker that cell_text
        // would put in the way of typing.
        const auto* barcode = std::get_if<std::string>(&item[item_column_barcode]);
        return barcode != nullptr ? *barcode : std::string{};
    }
    return {};  // "Image": the Modify button stands in the field's place
}

void fill_items_value(ui::Window& window, const ItemsState& state) {
    // With nothing selected the field is left untouched; emptying it is done by
    // clear_items_selection.
    if (state.selection) {
        window.set_text(key_items_value, get_items_value_text(*state.selection, state.property));
    }
}

void show_items_picture(ui::Window& window, const QByteArray& picture) {
    // Compares the picture's bytes, so going from one item without a picture to another does not
    // set the same placeholder again.
    if (window.picture_of(key_items_image) != picture) {
        window.set_picture(key_items_image, picture);
    }
}
