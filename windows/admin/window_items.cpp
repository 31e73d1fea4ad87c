// The Items window: the administrator's item list, searched by name, with New, Delete, Save of one property
// and the selected item's picture.
#include <string>
#include <vector>

#include "admin/items.h"
#include "data/operations_admin.h"
#include "ui/event_keys.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "windows/windows.h"

namespace {

// Sets both the table and the box around it. The picture panel beside them has the same 454
// written out, so changing one alone makes the two uneven.
constexpr int table_box_height = 454;
constexpr int visible_rows = 16;

// The Property drop-down: the form's properties in their order.
std::vector<std::string> property_names() {
    // choose_property turns the shown name back into a property with find_item_field, so the names
    // are taken from the forms rather than written here a second time.
    std::vector<std::string> names;
    for (const forms::ItemFieldForm& form : forms::item_field_forms()) {
        names.emplace_back(form.name);
    }
    return names;
}

// The fixed height of 109 keeps the four captioned boxes of one row level; only their widths
// differ.
ui::Element captioned(const std::string& caption, int width, ui::ElementRow fields) {
    return ui::box({.size = {width, 109}, .children = {std::move(fields)}, .caption = caption});
}

ui::Layout items_layout() {
    // The sizes nest: the 406 picture leaves 1 pixel on each side of the 408 sunken box, and 408
    // with 22 of padding on both sides makes 452, again 1 short on each side of the 454 panel.
    // Resizing the picture means changing all of them.
    const ui::Element preview = ui::image(
        {.key = keys::items::image, .picture = ui::picture_data("preview_no_selection"), .size = {406, 406}});
    const ui::Element image_panel = ui::box({.size = {454, 454},
                                             .children = {{ui::box({.size = {408, 408},
                                                                    .children = {{preview}},
                                                                    .frame = ui::Frame::sunken,
                                                                    .background = ui::colour_panel})}},
                                             .frame = ui::Frame::raised,
                                             .background = ui::colour_panel,
                                             .padding = 22});
    // The Value input and the Modify button share one place; only one of them shows at a time.
    const ui::ElementRow value_place{
        ui::input({.key = keys::items::value, .width_characters = 17}),
        ui::button(
            {.label = "Modify", .key = keys::items::modify, .font = {"Roboto", 12, true}, .fill = true})};

    // The widths are fitted to the 1908 of the window: the captioned row adds up to 14 + 454 + 24
    // + 454 + 24 + 426 + 24 + 454 = 1874, the picture and table row to 14 + 454 + 24 + 1384 =
    // 1876. A wider box has to take its room from another.
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("ITEMS")}),
        ui::centred({ui::subheading("Select an item to manage, or change image.")}),
        ui::vertical_gap(16),
        {ui::gap(14),
         captioned("Selection:", 454,
                   {ui::display({.key = keys::items::selection, .width_characters = 16, .text = "None"})}),
         ui::gap(24),
         captioned("Search:", 454,
                   {ui::input({.key = keys::items::search, .width_characters = 17, .events = true})}),
         ui::gap(24),
         captioned("Property:", 426,
                   {ui::combo({.key = keys::items::property,
                               .items = property_names(),
                               .initial = std::string(forms::item_field_form(forms::ItemField::id).name),
                               .width_characters = 15})}),
         ui::gap(24), captioned("Value:", 454, value_place)},
        ui::vertical_gap(23),
        {ui::gap(14), image_panel, ui::gap(24),
         ui::box({.size = {1384, table_box_height},
                  .children = {{ui::table({.key = keys::items::table,
                                           .headings = table_layout::items.headings(),
                                           .column_widths = table_layout::items.widths(),
                                           .visible_rows = visible_rows,
                                           .font_points = 5,
                                           .height_pixels = table_box_height})}}})},
        ui::vertical_gap(21),
        ui::centred({ui::button({.label = "Go Back [ESC]", .key = keys::go_back}),
                     ui::button({.label = "New [END]", .key = keys::items::new_item}),
                     ui::button({.label = "Delete [DEL]", .key = keys::items::delete_item}),
                     ui::button({.label = "Save [ENTER]", .key = keys::items::save})}),
    };
}

// The form's sets decides, not the property's name: a property without it cannot be saved from
// typed text and gets the Modify button instead of the input.
void show_value_field(ui::Window& window, forms::ItemField property) {
    const bool image = !forms::item_field_form(property).sets;
    window.set_visible(keys::items::value, !image);
    window.set_visible(keys::items::modify, image);
}

// The query and the field are emptied together because search_items compares them; with only one
// emptied, the next search event would be taken for a change or missed. The rows are not filtered
// here, so both callers load the list afterwards.
void clear_search(ui::Window& window, ItemsState& state) {
    state.query.clear();
    window.set_text(keys::items::search, "");
}

bool confirm(const std::string& title, const std::string& text) {
    return window_popup_general({.title = title,
                                 .icon = "warning",
                                 .text = text,
                                 .button_false = "Cancel",
                                 .button_true = "Confirm"}) == true;
}

// A cancelled question returns before anything is touched, so the search and the selection survive
// it.
void add_item(ui::Window& window, ItemsState& state) {
    if (!confirm("Confirm Add Item", "Add a new item?")) {
        return;
    }
    clear_search(window, state);
    create_item();
    // Cleared before the list is read again, as the selection belongs to the rows about to be
    // replaced.
    clear_items_selection(window, state);
    load_items(window, state);
    // Drops the events raised by refilling the fields and the table, which would otherwise reach
    // the search and row handlers as if the administrator had caused them.
    clear_events(window);
    window_popup_general({.title = "Item Added",
                          .icon = "success",
                          .text = "A new item has been added.",
                          .button_true = "Okay"});
}

void delete_selected_item(ui::Window& window, ItemsState& state) {
    // Tested before the question, so nobody confirms a deletion of nothing, and the selection can
    // be read below without another test.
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
    // The id has to be taken before the selection is cleared on the next step. The outcome is only
    // kept here and told after the reload, so that either message appears over a list that is up
    // to date.
    const Outcome<ItemDeleted> deleted = delete_item(value_whole_number((*state.selection)[item_column_id]));
    clear_items_selection(window, state);
    load_items(window, state);
    clear_events(window);
    if (std::holds_alternative<Refusal>(deleted)) {
        // Gone already: the list read afresh shows it no more.
        window_popup_general(
            {.title = item_gone_title, .icon = "warning", .text = item_gone_text, .button_true = "Okay"});
        return;
    }
    window_popup_general({.title = "Item Deleted",
                          .icon = "success",
                          .text = "The selected item has been deleted.",
                          .button_true = "Okay"});
}

void choose_property(ui::Window& window, ItemsState& state) {
    // The read-only drop-down offers only the form's properties.
    const forms::ItemField chosen = forms::find_item_field(window.text_of(keys::items::property)).value();
    // The comparison needs the old property, so it comes before the assignment. Choosing the same
    // property again plays "nope" but still runs the steps below, which replace text typed into
    // Value and not yet saved.
    play_sound(chosen != state.property ? "tick" : "nope");
    state.property = chosen;
    show_value_field(window, chosen);
    // Emptied first, so that the former property's text cannot remain when there is no selected
    // item to fill the field from.
    window.set_text(keys::items::value, "");
    fill_items_value(window, state);
    // Typing goes on in the search field instead of changing the drop-down.
    window.focus(keys::items::search);
    window.clear_highlight(keys::items::property);
}

// Narrows the list to the text typed. A single match is taken as the selection; with no match or
// several, an earlier selection is dropped. For example, with an item selected, a text that leaves
// three rows clears it, and one more letter that leaves one row selects that row.
void search_items(ui::Window& window, ItemsState& state) {
    const std::string query = get_items_search_text(window.text_of(keys::items::search));
    if (query == state.query) {
        return;  // a space added, or a key that changes nothing
    }
    // Stored before filtering, because filter_items is handed the state and not the text.
    state.query = query;
    // Noted before filter_items works on the state, so that the scrape sounds only when there was
    // a selection to lose.
    const bool had_selection = state.selection.has_value();
    filter_items(window, state);
    if (state.table.shown_count() == 1) {
        take_highlighted_item(window, state, false);
    } else if (had_selection) {
        play_sound("scrape");
        clear_items_selection(window, state);
        window.focus(keys::items::search);
    }
}

}  // namespace

// The state and the window are locals that the handlers hold by reference, so run() has to stay in
// this function. Go Back leads to the admin panel, idling to the Welcome window.
WindowState window_items() {
    ItemsState state;
    ui::Window window(ui::main_title("Items"), ui::Size{1908, 954}, items_layout());
    // The layout holds both the Value input and the Modify button, so one has to be hidden before
    // the first choice of a property.
    show_value_field(window, state.property);
    load_items(window, state);

    return ui::EventLoop<WindowState>(window)
        .back_to(keys::go_back, Qt::Key_Escape, WindowState::admin)
        .leaves_when_idle(get_idle_time(IdleSide::admin), WindowState::welcome)
        .on(keys::items::new_item, Qt::Key_End,
            [&] {
                play_sound("tick");
                add_item(window, state);
                // Done whether the item was added or the question cancelled, so the next typing
                // lands in the search field; Delete does the same.
                window.focus(keys::items::search);
            })
        .on(keys::items::delete_item, Qt::Key_Delete,
            [&] {
                play_sound("tick");
                delete_selected_item(window, state);
                window.focus(keys::items::search);
            })
        .on(keys::items::save, Qt::Key_Return, [&] { save_item_property(window, state); })
        .on(keys::items::modify, [&] { modify_item_image(window, state); })
        .on(keys::items::search, [&] { search_items(window, state); })
        .on(keys::items::table, [&] { select_items_row(window, state); })
        .on(keys::items::property, [&] { choose_property(window, state); })
        .on(ui::books_changed, [&] { follow_items_changes(window, state); })
        .on(keys::items::selection,
            [&] {
                // A display field: whatever is typed there, the selected item's name comes back at once.
                window.set_text(keys::items::selection,
                                state.selection
                                    ? get_items_value_text(*state.selection, forms::ItemField::name)
                                    : "None");
                // Moves the typing on to the search field, since this one does not keep it.
                window.focus(keys::items::search);
            })
        .first_pass([&] { window.focus(keys::items::search); })
        .run();
}
