// The Items window: the administrator's item list, searched by name, with New, Delete, Save of one property
// and the selected item's picture.
#include <QWidget>
#include <string>
#include <vector>

#include "ui/play_sound.h"
#include "ui/popups.h"
#include "windows/items.h"
#include "windows/windows.h"

namespace {

constexpr const char* key_go_back = "-BUTTON_GO_BACK-";
constexpr const char* key_new = "-BUTTON_NEW-";
constexpr const char* key_delete = "-BUTTON_DELETE-";
constexpr const char* key_save = "-BUTTON_SAVE-";

const std::vector<std::string> properties{"ID", "Name", "Price", "Profit", "Stock", "Barcode", "Image"};

ui::Element captioned(const std::string& caption, int width, ui::ElementRow fields) {
    return ui::box({width, 109}, {std::move(fields)}, caption);
}

ui::Layout items_layout() {
    ui::Element image_panel = ui::box(
        {454, 454},
        {{ui::box({408, 408},
                  {{ui::image(key_items_image, ui::picture_data("preview_no_selection"), {406, 406})}}, {},
                  ui::Frame::sunken, ui::colour_panel)}},
        {}, ui::Frame::raised, ui::colour_panel);
    image_panel.padding = 22;

    ui::Element search = ui::input(key_items_search, 17, false, true);
    ui::Element value = ui::input(key_items_value, 17);
    ui::Element modify = ui::button("Modify", key_items_modify, {"Roboto", 12, true});

    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("ITEMS")}),
        ui::centred({ui::subheading("Select an item to manage, or change image.")}),
        ui::vertical_gap(16),
        {ui::gap(14),
         captioned("Selection:", 454, {ui::display(key_items_selection, 16, "None", ui::colour_grey28)}),
         ui::gap(24), captioned("Search:", 454, {search}), ui::gap(24),
         captioned("Property:", 426, {ui::combo(key_items_property, properties, "ID", 15)}), ui::gap(24),
         captioned("Value:", 454, {value, modify})},
        ui::vertical_gap(23),
        {ui::gap(14), image_panel, ui::gap(24),
         ui::box({1384, 454},
                 {{ui::table(key_items_table, {"ID", "Name", "Price", "Profit", "Stock", "Barcode"},
                             {9, 42, 9, 9, 9, 27}, 16, 5)}})},
        ui::vertical_gap(21),
        ui::centred({ui::button("Go Back [ESC]", key_go_back), ui::button("New [END]", key_new),
                     ui::button("Delete [DEL]", key_delete), ui::button("Save [ENTER]", key_save)}),
    };
}

// The Value input and the Modify button share one place: "Image" shows the button.
void show_value_field(ui::Window& window, const std::string& property) {
    const bool image = property == "Image";
    window.widget(key_items_value)->setVisible(!image);
    window.widget(key_items_modify)->setVisible(image);
}

void clear_search(ui::Window& window, ItemsState& state) {
    state.query.clear();
    window.set_text(key_items_search, "");
}

bool confirm(const std::string& title, const std::string& text) {
    return window_popup_general({.title = title,
                                 .icon = "warning",
                                 .text = text,
                                 .button_false = "Cancel",
                                 .button_true = "Confirm"}) == true;
}

void add_item(ui::Window& window, ItemsState& state) {
    if (!confirm("Confirm Add Item", "Add a new item?")) {
        return;
    }
    clear_search(window, state);
    append_items();
    clear_items_selection(window, state);
    load_items(window, state);
    clear_events(window);
    window_popup_general({.title = "Item Added",
                          .icon = "success",
                          .text = "A new item has been added.",
                          .button_true = "Okay"});
}

void delete_item(ui::Window& window, ItemsState& state) {
    if (!state.selection) {
        window_popup_general({.title = "Missing Selection",
                              .icon = "warning",
                              .text = "An item must be selected to delete.",
                              .button_true = "Okay"});
        return;
    }
    if (!confirm("Confirm Delete Item", "Delete the selected item?")) {
        return;
    }
    clear_search(window, state);
    delete_entry_table("Items", "ID", (*state.selection)[item_column_id]);
    clear_items_selection(window, state);
    load_items(window, state);
    clear_events(window);
    window_popup_general({.title = "Item Deleted",
                          .icon = "success",
                          .text = "The selected item has been deleted.",
                          .button_true = "Okay"});
}

void choose_property(ui::Window& window, ItemsState& state) {
    const std::string chosen = window.text_of(key_items_property);
    play_sound(chosen != state.property ? "tick" : "nope");
    state.property = chosen;
    show_value_field(window, chosen);
    window.set_text(key_items_value, "");
    fill_items_value(window, state);
    window.focus(key_items_search);
    window.clear_highlight(key_items_property);
}

void search_items(ui::Window& window, ItemsState& state) {
    const std::string query = get_items_search_text(window.text_of(key_items_search));
    if (query == state.query) {
        return;  // a space added, or a key that changes nothing
    }
    state.query = query;
    const bool had_selection = state.selection.has_value();
    filter_items(window, state);
    if (state.data_items_filtered.size() == 1) {
        highlight_items_row(window, state, 0);
    } else if (had_selection) {
        play_sound("scrape");
        clear_items_selection(window, state);
        window.focus(key_items_search);
    }
}

}  // namespace

std::string window_items() {
    ItemsState state;
    ui::Window window(ui::main_title("Items"), ui::Size{1908, 954}, items_layout());
    // The Modify button fills the Value box's width where the input stands.
    window.widget(key_items_modify)->setFixedSize(454, window.widget(key_items_value)->sizeHint().height());
    show_value_field(window, state.property);
    load_items(window, state);

    for (;;) {
        const ui::Event event = window.read();
        if (event == key_go_back || event == ui::close_attempted) {
            play_sound("tick");
            window.close();
            return "admin";
        }
        if (event == key_new) {
            play_sound("tick");
            add_item(window, state);
            window.focus(key_items_search);
            continue;
        }
        if (event == key_delete) {
            play_sound("tick");
            delete_item(window, state);
            window.focus(key_items_search);
            continue;
        }
        if (event == key_save) {
            save_item_property(window, state);
            continue;
        }
        if (event == key_items_modify) {
            modify_item_image(window, state);
            continue;
        }
        if (event == key_items_search) {
            search_items(window, state);
            continue;
        }
        if (event == key_items_table) {
            select_items_row(window, state);
            continue;
        }
        if (event == key_items_property) {
            choose_property(window, state);
            continue;
        }
        if (event == key_items_selection) {
            // A display field: whatever is typed there, the selected item's name comes back at once.
            window.set_text(key_items_selection,
                            state.selection ? get_items_value_text(*state.selection, "Name") : "None");
            window.focus(key_items_search);
            continue;
        }
        if (window.first_pass()) {
            window.bind(Qt::Key_Escape, key_go_back);
            window.bind(Qt::Key_End, key_new);
            window.bind(Qt::Key_Delete, key_delete);
            window.bind(Qt::Key_Return, key_save);
            window.focus(key_items_search);
            move_window_center(window);
            window.wait_from_now_on();
            play_sound("pop");
        }
    }
}
