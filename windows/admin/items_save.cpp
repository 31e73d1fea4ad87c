// Save in the Items window: one property of the selected item, checked, confirmed and written; then the
// list is refreshed and the outcome reported.
#include <exception>
#include <optional>
#include <variant>

#include "admin/items.h"
#include "admin/take_change.h"
#include "data/journal.h"
#include "forms/item_rules.h"
#include "store/table_cells.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/save_flow.h"
#include "ui/table_save.h"

namespace {

using ui::Triggers;

// Every outcome of Save, in the order in which the window tests for them. `shown` is the value that the
// "changed" messages name.
std::vector<TriggerPopup> item_messages(const std::string& shown) {
    return {
        {"-ID_SAME-", "Invalid Input", "warning", "The id entered is already in use."},
        {"-ID_BLANK-", "Invalid Input", "warning", "The id must not be left blank."},
        {"-ID_INVALID-", "Invalid Input", "warning", "The id must be a whole number greater than zero."},
        {"-ID_TAKEN-", "ID Unavailable", "warning", "The id entered is being used by another item."},
        {"-ID_LOW-", "Invalid Input", "warning", "The id must be greater than zero."},
        {"-NAME_SAME-", "Invalid Input", "warning", "The name entered is already in use."},
        {"-NAME_TAKEN-", "Name Unavailable", "warning", "The name entered is being used by another item."},
        {"-NAME_BLANK-", "Incomplete Form", "warning", "The name must not be left blank."},
        {"-NAME_SPACE-", "Invalid Input", "warning", "The name must not contain excessive spaces."},
        {"-ID_CHANGED-", "Item Property Set", "success",
         "The selected item's ID has been set to \"" + shown + "\"."},
        {"-NAME_CHANGED-", "Item Property Set", "success",
         "The selected item's name has been set to \"" + shown + "\"."},
        {"-PRICE_SAME-", "Invalid Input", "warning", "The price entered is already in use."},
        {"-PRICE_LOW-", "Invalid Input", "warning", "The price entered must not be negative."},
        {"-PRICE_INVALID-", "Invalid Input", "warning", "The price entered must be a non-negative amount."},
        {"-PRICE_CHANGED-", "Item Property Set", "warning",
         "The selected item's price has been set to " + shown + "."},
        {"-PROFIT_SAME-", "Invalid Input", "warning", "The profit entered is already in use."},
        {"-PROFIT_LOW-", "Invalid Input", "warning", "The profit entered must not be negative."},
        {"-PROFIT_INVALID-", "Invalid Input", "warning", "The profit entered must be a non-negative amount."},
        {"-PROFIT_CHANGED-", "Item Property Set", "warning",
         "The selected item's profit has been set to " + shown + "."},
        {"-STOCK_SAME-", "Invalid Input", "warning", "The stock entered is already in use."},
        {"-STOCK_LOW-", "Invalid Input", "warning", "The stock entered must not be negative."},
        {"-STOCK_INVALID-", "Invalid Input", "warning", "The stock must be a non-negative whole number."},
        {"-STOCK_CHANGED-", "Item Property Set", "warning",
         "The selected item's stock has been set to " + shown + "."},
        {"-BARCODE_SAME-", "Invalid Input", "warning", "The barcode entered is already in use."},
        {"-BARCODE_BLANK-", "Incomplete Form", "warning", "The barcode is already empty."},
        {"-BARCODE_SPACE-", "Invalid Input", "warning", "The barcode must not contain excessive spaces."},
        {"-BARCODE_TAKEN-", "Barcode Unavailable", "warning",
         "The barcode entered is being used by another item."},
        {"-BARCODE_CHANGED-", "Item Property Set", "warning",
         "The selected item's barcode has been set to \"" + shown + "\"."},
        {"-BARCODE_REMOVED-", "Item Property Set", "warning",
         "The selected item's barcode has been removed."},
    };
}

// The list read afresh and shown with the current query; the edited item found again (by its name after
// an ID change, by its ID otherwise), selected, highlighted and scrolled to the top of the view.
// Only a new ID moves an item in the list and only a new name changes what the search finds, and while
// the window is open this program is the only one writing (it holds the Data folder): after any other
// Save only the item's own row is read again and redrawn. The list is read whole whenever the stored
// row's name is not the one shown. Returns the item's place in the list, if it is still shown.
std::optional<std::size_t> reread_edited_item(ui::Window& window, ItemsState& state, const Row& edited) {
    if (state.property != "ID" && state.property != "Name") {
        const std::optional<std::size_t> row = find_item(state, item_column_id, edited[item_column_id]);
        std::optional<Row> stored =
            row ? get_data_item(value_whole_number(edited[item_column_id])) : std::nullopt;
        if (stored) {
            Row item = std::move(clean_items(Rows{std::move(*stored)}).front());
            Row& shown = state.data_items[*row];
            if (item[item_column_name] == shown[item_column_name]) {
                shown = std::move(item);
                window.redraw_table_row(keys::items::table, *row);
                return row;
            }
        }
    }
    load_items(window, state);
    const std::size_t column = state.property == "ID" ? item_column_name : item_column_id;
    return find_item(state, column, edited[column]);
}

void refresh_items(ui::Window& window, ItemsState& state, const Row& edited) {
    const std::optional<std::size_t> found = reread_edited_item(window, state, edited);
    if (!found) {
        filter_items(window, state);
        clear_items_selection(window, state);
        clear_events(window);
        return;
    }
    if (ui::show_saved_row(window, state.table, keys::items::search, *found,
                           [&state](std::size_t row) { return item_matches(state, row); })) {
        state.query.clear();  // a new name outside the search: the item stays selected in view
    }
    state.selection = state.data_items[*found];
    window.set_text(keys::items::selection, get_items_value_text(*state.selection, "Name"));
}

// One Save's way through the form: the Value input reset to the item's current value (highlighted, so
// that the administrator can type over it) after a refusal or a cancelled question, and the value the
// "changed" messages name.
struct ItemSave {
    ui::Window& window;
    ItemsState& state;
    const Row& item;
    std::string shown;
    bool reset = false;

    void reset_value() {
        window.set_text(keys::items::value, get_items_value_text(item, state.property));
        reset = true;
    }
    void refuse(Triggers& triggers, const std::string& trigger) {
        reset_value();
        append_triggers(triggers, trigger);
    }
};

std::size_t property_column(const std::string& property) {
    if (property == "ID") {
        return item_column_id;
    }
    if (property == "Name") {
        return item_column_name;
    }
    if (property == "Price") {
        return item_column_price;
    }
    if (property == "Profit") {
        return item_column_profit;
    }
    return property == "Stock" ? item_column_stock : item_column_barcode;
}

ui::SaveSteps<forms::Change> item_save_steps(ItemSave& save) {
    return {
        .check = [&save](Triggers& triggers) -> std::optional<forms::Change> {
            const std::string& property = save.state.property;
            forms::Decision decision = forms::check_item_property(
                property, save.window.text_of(keys::items::value), save.item[property_column(property)],
                [](const std::string& column, const Value& value) {
                    return get_exists_table("Items", column, value);
                });
            return take_change(
                std::move(decision), [&](const std::string& trigger) { save.refuse(triggers, trigger); },
                [&](const std::string& text) { save.window.set_text(keys::items::value, text); });
        },
        .confirm =
            [&save](const forms::Change& change) {
                const bool confirmed = window_popup_general({.title = "Confirm Item Property",
                                                             .icon = "choice",
                                                             .text = change.question,
                                                             .button_false = "Cancel",
                                                             .button_true = "Confirm"}) == true;
                if (!confirmed) {
                    save.reset_value();
                }
                return confirmed;
            },
        .write =
            [&save](const forms::Change& change, Triggers& triggers) {
                try {
                    set_value_journaled(journal_admin, "Items", save.item[item_column_id], change.column,
                                        change.value);
                } catch (const std::exception& error) {
                    // A database that fails is no bad input: it ends in the crash log, the data whole.
                    if (!change.refused || !is_refused_value(error)) {
                        throw;
                    }
                    save.refuse(triggers, *change.refused);
                    return;
                }
                save.shown = change.shown;
                append_triggers(triggers, change.trigger);
            },
        .report =
            [&save](const Triggers&) {
                ui::focus_saved_value(save.window, keys::items::value, save.reset);
                refresh_items(save.window, save.state, save.item);
            },
        .messages = [&save] { return item_messages(save.shown); },
    };
}

}  // namespace

void save_item_property(ui::Window& window, ItemsState& state) {
    play_sound("tick");
    if (!state.selection) {
        window_popup_general({.title = "Missing Selection",
                              .icon = "warning",
                              .text = "An item must be selected to save.",
                              .button_true = "Okay"});
        return;
    }
    ui::scroll_highlight_to_top(window, state.table);
    const Row item = *state.selection;
    if (state.property == "Image") {
        window_popup_general({.title = "No Changes Made",
                              .icon = "warning",
                              .text = "Click the value button to alter the item's image.",
                              .button_true = "Okay"});
        ui::focus_saved_value(window, keys::items::value, false);
        refresh_items(window, state, item);
        return;
    }
    ItemSave save{window, state, item, {}};
    ui::run_save(item_save_steps(save));
}
