// Save in the Items window: one property of the selected item, checked, confirmed and written; then the
// list is refreshed and the outcome reported.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "admin/items.h"
#include "admin/take_change.h"
#include "data/operations_admin.h"
#include "forms/item_rules.h"
#include "store/table_cells.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/save_flow.h"
#include "ui/table_save.h"

namespace {

using ui::Triggers;

// Every outcome of a Save of the property, the item gone last. `shown` is the value that the "changed"
// messages name.
std::vector<TriggerPopup> item_messages(forms::ItemField property, const std::string& shown) {
    return trigger_popups(forms::item_field_form(property).messages, shown);
}

// The list read afresh and shown with the current query; the edited item found again (by its name after
// an ID change, by its ID otherwise), selected, highlighted and scrolled to the top of the view.
// Only a new ID moves an item in the list and only a new name changes what the search finds, and while
// the window is open this program is the only one writing (it holds the Data folder): after any other
// Save only the item's own row is read again and redrawn. The list is read whole whenever the stored
// row's name is not the one shown. Returns the item's place in the list, if it is still shown.
std::optional<std::size_t> reread_edited_item(ui::Window& window, ItemsState& state, const Row& edited) {
    if (state.property != forms::ItemField::id && state.property != forms::ItemField::name) {
        const std::optional<std::size_t> row = find_item(state, item_column_id, edited[item_column_id]);
        std::optional<Row> stored =
            row ? get_data_item(value_whole_number(edited[item_column_id])) : std::nullopt;
        if (stored) {
            Row item = std::move(clean_items(Rows{std::move(*stored)}).front());
            if (state.data_items.holds(*row, item_column_name, item[item_column_name])) {
                for (std::size_t column = 0; column < item.size(); ++column) {
                    if (!state.data_items.holds(*row, column, item[column])) {
                        state.data_items.set_value(*row, column, item[column]);
                    }
                }
                window.redraw_table_row(keys::items::table, *row);
                return row;
            }
        }
    }
    load_items(window, state);
    const std::size_t column = state.property == forms::ItemField::id ? item_column_name : item_column_id;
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
    make_searchable_names(state);
    if (ui::show_saved_row(window, state.table, keys::items::search, *found,
                           [&state](std::size_t row) { return item_matches(state, row); })) {
        state.query.clear();  // a new name outside the search: the item stays selected in view
    }
    state.selection = state.data_items.row(*found);
    window.set_text(keys::items::selection, get_items_value_text(*state.selection, forms::ItemField::name));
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
    void refuse(Triggers& triggers, forms::Trigger trigger) {
        reset_value();
        append_triggers(triggers, trigger);
    }
};

// The item's value of the property Save sets, as the list holds it.
const Value& current_value(const Row& item, ItemProperty property) {
    return item[table_layout::items.position(item_property_column(property).column)];
}

ui::SaveSteps<forms::Change> item_save_steps(ItemSave& save, const forms::ItemFieldForm& form) {
    const ItemProperty property = *form.sets;
    return {
        .check = [&save, property](Triggers& triggers) -> std::optional<forms::Change> {
            forms::Decision decision = forms::check_item_property(
                save.state.property, save.window.text_of(keys::items::value),
                current_value(save.item, property), [](ItemProperty unique, const Value& value) {
                    return get_exists_table("Items", item_property_column(unique).column, value);
                });
            return take_change(
                std::move(decision), [&](forms::Trigger trigger) { save.refuse(triggers, trigger); },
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
            [&save, &form, property](const forms::Change& change, Triggers& triggers) {
                // The stored books are checked again where the value is written: the item still there, the
                // value still free. A database that fails is no bad input: it ends in the crash log, the
                // data whole.
                const ItemPropertyOutcome outcome =
                    set_item_property(value_whole_number(save.item[item_column_id]), property, change.value);
                if (std::holds_alternative<ValueTaken>(outcome)) {
                    save.refuse(triggers, form.taken_trigger.value());
                    return;
                }
                if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
                    // Only an amount can be refused as beyond what a number holds: it is reported as no
                    // amount at all. Any other refusal is the item gone.
                    save.refuse(triggers, *refusal == Refusal::not_finite ? change.refused.value()
                                                                          : forms::item_trigger::missing);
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
        .messages = [&save] { return item_messages(save.state.property, save.shown); },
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
    const forms::ItemFieldForm& form = forms::item_field_form(state.property);
    if (!form.sets) {
        window_popup_general({.title = "No Changes Made",
                              .icon = "warning",
                              .text = "Click the value button to alter the item's image.",
                              .button_true = "Okay"});
        ui::focus_saved_value(window, keys::items::value, false);
        refresh_items(window, state, item);
        return;
    }
    ItemSave save{window, state, item, {}};
    ui::run_save(item_save_steps(save, form));
}
