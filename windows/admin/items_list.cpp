// The Items window's list: read without pictures, searched by name, and the selection kept in step with the
// table's highlighted row.
#include <QByteArray>
#include <variant>

#include "admin/items.h"
#include "store/store.h"
#include "store/table_cells.h"
#include "ui/play_sound.h"

namespace {

// The picture is read afresh at each selection; the list itself holds no pictures.
void show_selected_picture(ui::Window& window, const Row& item) {
    const Value picture = get_value_table("Items", "ID", item[item_column_id], "Image");
    if (const auto* blob = std::get_if<Blob>(&picture)) {
        window.set_picture(keys::items::image, QByteArray(reinterpret_cast<const char*>(blob->data()),
                                                          static_cast<qsizetype>(blob->size())));
    } else {
        show_items_picture(window, ui::picture_data("preview_no_image"));
    }
}

}  // namespace

std::string get_items_search_text(const std::string& text) {
    return lower_text(remove_spaces(text));
}

void load_items(ui::Window& window, ItemsState& state) {
    state.data_items = get_data_items_admin();
    state.names_searchable.clear();  // made again by the first search that needs them
    state.table.set_cells(window, get_layout_cells(state.data_items, table_layout::items.columns));
}

void make_searchable_names(ItemsState& state) {
    if (state.names_searchable.size() == state.data_items.size()) {
        return;
    }
    state.names_searchable.clear();
    state.names_searchable.reserve(state.data_items.size());
    for (std::size_t row = 0; row < state.data_items.size(); ++row) {
        state.names_searchable.push_back(
            get_items_search_text(get_cell_text(state.data_items.value(row, item_column_name))));
    }
}

bool item_matches(const ItemsState& state, std::size_t row) {
    return state.names_searchable[row].find(state.query) != std::string::npos;
}

void filter_items(ui::Window& window, ItemsState& state) {
    make_searchable_names(state);
    state.table.filter(window, [&state](std::size_t row) { return item_matches(state, row); });
}

std::optional<std::size_t> find_item(const ItemsState& state, std::size_t column, const Value& wanted) {
    for (std::size_t position = 0; position < state.table.shown_count(); ++position) {
        const std::size_t row = state.table.shown_row(position);
        if (state.data_items.holds(row, column, wanted)) {
            return row;
        }
    }
    return std::nullopt;
}

// A new item is selected with "click", the selected one chosen again says "nope". After the
// administrator's own choice the events still waiting are discarded, so that one change acts once; after
// the window's own highlight only the table's echo went, and keys typed meanwhile keep their order.
void take_highlighted_item(ui::Window& window, ItemsState& state, bool by_administrator) {
    const std::optional<std::size_t> row = state.table.highlighted(window);
    if (!row) {
        return;
    }
    const Row item = state.data_items.row(*row);
    if (state.selection == item) {
        play_sound("nope");
    } else {
        play_sound("click");
        state.selection = item;
        window.set_text(keys::items::selection, get_cell_text(item[item_column_name]));
        window.set_background(keys::items::selection, ui::colour_green);
        show_selected_picture(window, item);
    }
    if (by_administrator) {
        clear_events(window);
    }
    fill_items_value(window, state);
    window.focus(keys::items::search);
}

void select_items_row(ui::Window& window, ItemsState& state) {
    if (state.table.highlighted(window)) {
        take_highlighted_item(window, state, true);
        return;
    }
    // The administrator can move the highlight but not take it away (a Ctrl-click on the highlighted row):
    // the selected item's row is highlighted again.
    if (state.selection) {
        const std::optional<std::size_t> row =
            find_item(state, item_column_id, (*state.selection)[item_column_id]);
        if (row && state.table.highlight(window, *row)) {
            window.focus(keys::items::search);
            return;
        }
        play_sound("scrape");
        clear_items_selection(window, state);
    }
    window.focus(keys::items::search);
}

void clear_items_selection(ui::Window& window, ItemsState& state) {
    state.table.clear_highlight(window);
    state.selection.reset();
    window.set_text(keys::items::selection, "None");
    window.set_background(keys::items::selection, ui::colour_grey28);
    window.set_text(keys::items::value, "");
    show_items_picture(window, ui::picture_data("preview_no_selection"));
}

std::string get_items_value_text(const Row& item, forms::ItemField property) {
    const forms::ItemFieldForm& form = forms::item_field_form(property);
    if (!form.sets) {
        return {};  // the picture: the Modify button stands in the field's place
    }
    const Value& value = item[table_layout::items.position(item_property_column(*form.sets).column)];
    switch (form.shown) {
        case forms::ItemValueShown::cell:
            return get_cell_text(value);
        case forms::ItemValueShown::text:
            if (const auto* text = std::get_if<std::string>(&value)) {
                return *text;
            }
            break;
        case forms::ItemValueShown::whole_number:
            if (const auto* number = std::get_if<std::int64_t>(&value)) {
                return std::to_string(*number);
            }
            break;
        case forms::ItemValueShown::none:
            break;
    }
    return {};
}

void fill_items_value(ui::Window& window, const ItemsState& state) {
    if (state.selection) {
        window.set_text(keys::items::value, get_items_value_text(*state.selection, state.property));
    }
}

void show_items_picture(ui::Window& window, const QByteArray& picture) {
    if (window.picture_of(keys::items::image) != picture) {
        window.set_picture(keys::items::image, picture);
    }
}
