// Save in the Users window: one property of the selected user, or a payment, checked, confirmed, written,
// and reported once the list has been read again with the same user still selected.
#include <algorithm>
#include <optional>
#include <variant>

#include "admin/take_change.h"
#include "admin/users.h"
#include "data/operations_admin.h"
#include "forms/user_rules.h"
#include "store/table_cells.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/save_flow.h"
#include "ui/table_save.h"

namespace {

using ui::Triggers;

std::optional<std::size_t> find_user(const UsersState& state, const Value& username) {
    for (std::size_t row = 0; row < state.data_users.size(); ++row) {
        if (state.data_users.holds(row, user_username, username)) {
            return row;
        }
    }
    return std::nullopt;
}

// A new name moves only its own user: the row read again is put where clean_users would sort it, and the
// list is shown afresh. Not when another user has the same names in lower case: only the stored order
// tells their order, so the list is read whole then (none is returned).
std::optional<std::size_t> move_renamed_user(ui::Window& window, UsersState& state, std::size_t row,
                                             const Value& username) {
    std::optional<Row> stored = get_data_user(value_text(username));
    if (!stored) {
        return std::nullopt;
    }
    const Row user = std::move(clean_users(Rows{std::move(*stored)}).front());
    FlatRows& users = state.data_users;
    // The place among the other users, found as if the user's row were taken out.
    const auto other = [row](std::size_t place) { return place < row ? place : place + 1; };
    std::size_t low = 0;
    std::size_t high = users.size() - 1;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (users_sorted_before(users.row(other(middle)), user)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low < users.size() - 1 && !users_sorted_before(user, users.row(other(low)))) {
        return std::nullopt;
    }
    for (std::size_t column = 0; column < user.size(); ++column) {
        if (!users.holds(row, column, user[column])) {
            users.set_value(row, column, user[column]);
        }
    }
    const std::size_t index = low;
    users.move_row(row, index);
    state.names_searchable.clear();
    state.table.set_cells(window, get_layout_cells(users, table_layout::users.columns));
    return index;
}

// Only a new name can move a user in the sorted list, and while the window is open this program is the
// only one writing (it holds the Data folder): after any other Save only the user's own row is read again
// and redrawn, which with 10,000 users is most of the refresh saved, and after a name change it is moved
// to its new place. The list is read whole whenever the stored row's names are not the ones shown. Returns
// the user's place in the list, if the user is still there.
std::optional<std::size_t> reread_selected_user(ui::Window& window, UsersState& state,
                                                const Value& username) {
    const std::optional<std::size_t> row = find_user(state, username);
    const bool renamed =
        state.property == forms::UserField::first_name || state.property == forms::UserField::last_name;
    if (row && renamed) {
        if (const std::optional<std::size_t> moved = move_renamed_user(window, state, *row, username)) {
            return moved;
        }
    } else if (row) {
        if (std::optional<Row> stored = get_data_user(value_text(username))) {
            Row user = std::move(clean_users(Rows{std::move(*stored)}).front());
            FlatRows& users = state.data_users;
            if (users.holds(*row, user_first_name, user[user_first_name]) &&
                users.holds(*row, user_last_name, user[user_last_name])) {
                for (std::size_t column = 0; column < user.size(); ++column) {
                    if (!users.holds(*row, column, user[column])) {
                        users.set_value(*row, column, user[column]);
                    }
                }
                window.redraw_table_row(keys::users::table, *row);
                return row;
            }
        }
    }
    load_users(window, state);
    return find_user(state, username);
}

// Reads the list again and selects the same user, highlighted at the top of the view. A name change can
// take the user out of the search's matches: the search is cleared then, so that the user stays
// selected and in sight.
void refresh_users(ui::Window& window, UsersState& state) {
    const Value username = (*state.selection)[user_username];
    const std::optional<std::size_t> row = reread_selected_user(window, state, username);
    if (!row) {
        clear_users_selection(window, state);  // gone from the database itself
        clear_events(window);
        return;
    }
    state.selection = state.data_users.row(*row);
    window.set_text(keys::users::selection, get_users_selection_label(*state.selection));
    if (ui::show_saved_row(window, state.table, keys::users::search, *row,
                           [&state](std::size_t index) { return match_users_row(state, index); })) {
        state.query.clear();
    }
}

// Every outcome of a Save of the property, the user gone last. `shown` is the value that the "changed"
// messages name.
std::vector<TriggerPopup> user_messages(forms::UserField property, const std::string& shown) {
    return trigger_popups(forms::user_field_form(property).messages, shown);
}

// One Save's way through the form. After a refusal the Value field is given back: a name or a balance
// reset to the user's current one and highlighted, a payment emptied, the locked status's combo
// focused. A cancelled question gives it back too, except that a payment's amount stays in the field.
struct UserSave {
    ui::Window& window;
    UsersState& state;
    const Row& user;
    const forms::UserFieldForm& form;
    std::string shown;
    bool highlight_value = false;

    bool in_combo() const { return form.shown == forms::UserValueShown::combo; }
    bool starts_empty() const { return form.shown == forms::UserValueShown::empty; }
    void give_back() {
        if (in_combo()) {
            window.focus(keys::users::value_combo);
        } else if (starts_empty()) {
            window.set_text(keys::users::value, "");
        } else {
            window.set_text(keys::users::value, get_users_value_text(user, form.field));
            highlight_value = true;
        }
    }
    void cancelled() {
        if (in_combo()) {
            state.value = get_users_value_text(user, form.field);
            window.set_text(keys::users::value_combo, *state.value);
            window.focus(keys::users::value_combo);
        } else if (!starts_empty()) {
            give_back();  // the amount of a payment stays in the field
        }
    }
    void refuse(Triggers& triggers, forms::Trigger trigger) {
        give_back();
        append_triggers(triggers, trigger);
    }
};

// The operation of one confirmed change, each in one transaction with what goes with it: a balance with
// its notification and journal entry, a payment with its History row and notification, a name or the
// locked status with its journal entry. Gives why the books refused it, if they did.
std::optional<Refusal> write_user_change(const std::string& username, const forms::UserFieldForm& form,
                                         const forms::Change& change) {
    const auto refusal = [](const auto& outcome) -> std::optional<Refusal> {
        if (const auto* refused = std::get_if<Refusal>(&outcome)) {
            return *refused;
        }
        return std::nullopt;
    };
    switch (form.field) {
        case forms::UserField::balance:
            return refusal(set_user_balance(username, value_amount(change.value)));
        case forms::UserField::payment:
            return refusal(record_payment(username, value_amount(change.value)));
        case forms::UserField::first_name:
        case forms::UserField::last_name:
        case forms::UserField::locked:
            break;
    }
    return refusal(set_user_property(username, form.sets.value(), change.value));
}

forms::UserValues user_values(const Row& user) {
    return {.first_name = value_text(user[user_first_name]),
            .last_name = value_text(user[user_last_name]),
            .locked = value_boolean(user[user_locked]),
            .balance = value_amount(user[user_balance])};
}

ui::SaveSteps<forms::Change> user_save_steps(UserSave& save) {
    return {
        .check = [&save](Triggers& triggers) -> std::optional<forms::Change> {
            forms::Decision decision = forms::check_user_property(
                save.form.field,
                save.window.text_of(save.in_combo() ? keys::users::value_combo : keys::users::value),
                user_values(save.user));
            return take_change(
                std::move(decision), [&](forms::Trigger trigger) { save.refuse(triggers, trigger); },
                [&](const std::string& text) { save.window.set_text(keys::users::value, text); });
        },
        .confirm =
            [&save](const forms::Change& change) {
                const bool payment = save.form.field == forms::UserField::payment;
                const bool confirmed =
                    window_popup_general({.title = payment ? "Confirm Payment" : "Confirm User Property",
                                          .icon = "choice",
                                          .text = change.question,
                                          .button_false = "Cancel",
                                          .button_true = "Confirm"}) == true;
                if (!confirmed) {
                    save.cancelled();
                }
                return confirmed;
            },
        .write =
            [&save](const forms::Change& change, Triggers& triggers) {
                // The stored books are checked where the change is written; a database that fails ends in
                // the crash log with nothing of the Save written.
                const std::optional<Refusal> refused =
                    write_user_change(value_text(save.user[user_username]), save.form, change);
                if (refused) {
                    // Only an amount can be refused as beyond what a number holds: it is reported as no
                    // amount at all. Any other refusal is the user gone.
                    save.refuse(triggers, *refused == Refusal::not_finite ? change.refused.value()
                                                                          : forms::user_trigger::missing);
                    return;
                }
                if (save.starts_empty()) {
                    save.window.set_text(keys::users::value, "");
                }
                save.shown = change.shown;
                append_triggers(triggers, change.trigger);
            },
        .report =
            [&save](const Triggers&) {
                ui::focus_saved_value(save.window,
                                      save.in_combo() ? keys::users::value_combo : keys::users::value,
                                      save.highlight_value);
                refresh_users(save.window, save.state);
            },
        .messages = [&save] { return user_messages(save.form.field, save.shown); },
    };
}

}  // namespace

void save_users(ui::Window& window, UsersState& state) {
    play_sound("tick");
    if (!state.selection) {
        window_popup_general({.title = "Missing Selection",
                              .icon = "warning",
                              .text = "A user must be selected to save.",
                              .button_true = "Okay"});
        return;
    }
    ui::scroll_highlight_to_top(window, state.table);
    const Row user = *state.selection;
    UserSave save{window, state, user, forms::user_field_form(state.property), {}};
    ui::run_save(user_save_steps(save));
}
