// Save in the Items window: one property of the selected item, checked, confirmed and written; then the
// list is refreshed and the outcome reported.
#include <optional>
#include <stdexcept>
#include <variant>

#include "forms/text_rules.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/table_save.h"
#include "windows/items.h"
#include "windows/table_cells.h"

namespace {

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

// What one run of the checks did: the trigger raised (if any), whether the Value input was reset, and
// the value the "changed" message names.
struct Check {
    ui::Window& window;
    ItemsState& state;
    const Row& item;
    std::string shown;
    bool reset = false;

    std::string text() const { return window.text_of(key_items_value); }
    void raise(const std::string& trigger) { append_triggers(state.triggers, trigger); }
    // Back to the item's current value, to be highlighted so that the administrator can type over it.
    void reset_value() {
        window.set_text(key_items_value, get_items_value_text(item, state.property));
        reset = true;
    }
    void refuse(const std::string& trigger) {
        reset_value();
        raise(trigger);
    }
    bool confirm(const std::string& question) {
        const bool confirmed = window_popup_general({.title = "Confirm Item Property",
                                                     .icon = "choice",
                                                     .text = question,
                                                     .button_false = "Cancel",
                                                     .button_true = "Confirm"}) == true;
        if (!confirmed) {
            reset_value();
        }
        return confirmed;
    }
    void write(std::string_view column, const Value& value) {
        set_value_table("Items", "ID", item[item_column_id], column, value);
    }
};

void check_id(Check& check) {
    const std::string text = check.text();
    const std::optional<std::int64_t> number = parse_whole_number(text);
    if (!number) {
        check.refuse(forms::is_blank(text) ? "-ID_BLANK-" : "-ID_INVALID-");
        return;
    }
    if (*number == value_whole_number(check.item[item_column_id])) {
        check.refuse("-ID_SAME-");
        return;
    }
    if (*number < 1) {
        check.refuse("-ID_LOW-");
        return;
    }
    // A failure of the database here is reported like a text that is no ID.
    bool taken = false;
    try {
        taken = get_exists_table("Items", "ID", Value{*number});
    } catch (const std::exception&) {
        check.refuse("-ID_INVALID-");
        return;
    }
    if (taken) {
        check.refuse("-ID_TAKEN-");
        return;
    }
    if (!check.confirm("Set the selected item's id to \"" + std::to_string(*number) + "\"?")) {
        return;
    }
    try {
        check.write("ID", Value{*number});
    } catch (const std::exception&) {
        check.refuse("-ID_INVALID-");
        return;
    }
    check.shown = text;
    check.raise("-ID_CHANGED-");
}

void check_name(Check& check) {
    const std::string text = check.text();
    if (Value{text} == check.item[item_column_name]) {
        check.refuse("-NAME_SAME-");
    } else if (forms::is_blank(text)) {
        check.refuse("-NAME_BLANK-");
    } else if (forms::has_excessive_spaces(text)) {
        check.refuse("-NAME_SPACE-");
    } else if (get_exists_table("Items", "Name", Value{text})) {
        check.refuse("-NAME_TAKEN-");
    } else if (check.confirm("Set the selected item's name to \"" + text + "\"?")) {
        check.write("Name", Value{text});
        check.shown = text;
        check.raise("-NAME_CHANGED-");
    }
}

// Price and Profit: the same checks on their own column, question and triggers.
void check_amount(Check& check, const std::string& column, const std::string& word, const std::string& prefix,
                  std::size_t position) {
    double amount = 0;
    try {
        amount = convert_money(check.text());
    } catch (const std::invalid_argument&) {
        check.refuse(prefix + "_INVALID-");
        return;
    }
    if (amount == value_amount(check.item[position])) {
        check.refuse(prefix + "_SAME-");
        return;
    }
    if (amount < 0) {
        check.refuse(prefix + "_LOW-");
        return;
    }
    amount += 0.0;  // -0 is stored as 0
    const std::string money = convert_money(amount);
    check.window.set_text(key_items_value, money);
    if (!check.confirm("Set the selected item's " + word + " to " + money + "?")) {
        return;
    }
    try {
        check.write(column, Value{amount});
    } catch (const std::exception&) {
        check.refuse(prefix + "_INVALID-");
        return;
    }
    check.shown = money;
    check.raise(prefix + "_CHANGED-");
}

void check_stock(Check& check) {
    const std::optional<std::int64_t> number = parse_whole_number(check.text());
    if (!number) {
        check.refuse("-STOCK_INVALID-");
        return;
    }
    if (*number == value_whole_number(check.item[item_column_stock])) {
        check.refuse("-STOCK_SAME-");
        return;
    }
    if (*number < 0) {
        check.refuse("-STOCK_LOW-");
        return;
    }
    const std::string shown = std::to_string(*number);
    check.window.set_text(key_items_value, shown);
    if (!check.confirm("Set the selected item's stock to " + shown + "?")) {
        return;
    }
    try {
        check.write("Stock", Value{*number});
    } catch (const std::exception&) {
        check.refuse("-STOCK_INVALID-");
        return;
    }
    check.shown = shown;
    check.raise("-STOCK_CHANGED-");
}

void check_barcode(Check& check) {
    const std::string text = check.text();
    const auto* barcode = std::get_if<std::string>(&check.item[item_column_barcode]);
    if (barcode != nullptr && *barcode == text) {
        check.refuse("-BARCODE_SAME-");
    } else if (barcode == nullptr && text.empty()) {
        check.reset = true;  // stays empty, highlighted
        check.raise("-BARCODE_BLANK-");
    } else if (forms::contains_space(text)) {
        check.refuse("-BARCODE_SPACE-");
    } else if (!text.empty() && get_exists_table("Items", "Barcode", Value{text})) {
        check.refuse("-BARCODE_TAKEN-");
    } else if (text.empty()) {
        if (check.confirm("Remove the selected item's barcode?")) {
            check.write("Barcode", Value{});
            check.raise("-BARCODE_REMOVED-");
        }
    } else if (check.confirm("Set the selected item's barcode to \"" + text + "\"?")) {
        check.write("Barcode", Value{text});
        check.shown = text;
        check.raise("-BARCODE_CHANGED-");
    }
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
                window.set_table_row(key_items_table, *row,
                                     get_table_cells(format_items_admin({shown})).front());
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
    if (ui::show_saved_row(window, state.table, key_items_search, *found,
                           [&state](std::size_t row) { return item_matches(state, row); })) {
        state.query.clear();  // a new name outside the search: the item stays selected in view
    }
    state.selection = state.data_items[*found];
    window.set_text(key_items_selection, get_items_value_text(*state.selection, "Name"));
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
    Check check{window, state, item, {}};
    if (state.property == "ID") {
        check_id(check);
    } else if (state.property == "Name") {
        check_name(check);
    } else if (state.property == "Price") {
        check_amount(check, "Price", "price", "-PRICE", item_column_price);
    } else if (state.property == "Profit") {
        check_amount(check, "Profit", "profit", "-PROFIT", item_column_profit);
    } else if (state.property == "Stock") {
        check_stock(check);
    } else if (state.property == "Barcode") {
        check_barcode(check);
    } else {
        window_popup_general({.title = "No Changes Made",
                              .icon = "warning",
                              .text = "Click the value button to alter the item's image.",
                              .button_true = "Okay"});
    }
    ui::focus_saved_value(window, key_items_value, check.reset);
    refresh_items(window, state, item);
    show_trigger_popups(state.triggers, item_messages(check.shown));
    state.triggers.clear();
}
