// Save in the Users window: one property of the selected user, or a payment, checked, confirmed, written,
// and reported once the list has been read again with the same user still selected.
#include <algorithm>
#include <exception>
#include <optional>
#include <variant>

#include "admin/take_change.h"
#include "admin/users.h"
#include "data/journal.h"
#include "forms/user_rules.h"
#include "store/table_cells.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/save_flow.h"
#include "ui/table_save.h"

namespace {

using ui::Triggers;

std::optional<std::size_t> find_user(const UsersState& state, const Value& username) {
    const auto found = std::find_if(state.data_users.begin(), state.data_users.end(),
                                    [&username](const Row& user) { return user[user_username] == username; });
    if (found == state.data_users.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - state.data_users.begin());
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
    Row user = std::move(clean_users(Rows{std::move(*stored)}).front());
    Rows& users = state.data_users;
    users.erase(users.begin() + static_cast<std::ptrdiff_t>(row));
    const auto place = std::lower_bound(users.begin(), users.end(), user, users_sorted_before);
    if (place != users.end() && !users_sorted_before(user, *place)) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(place - users.begin());
    users.insert(place, std::move(user));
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
    const bool renamed = state.property == "First Name" || state.property == "Last Name";
    if (row && renamed) {
        if (const std::optional<std::size_t> moved = move_renamed_user(window, state, *row, username)) {
            return moved;
        }
    } else if (row) {
        if (std::optional<Row> stored = get_data_user(value_text(username))) {
            Row user = std::move(clean_users(Rows{std::move(*stored)}).front());
            Row& shown = state.data_users[*row];
            if (user[user_first_name] == shown[user_first_name] &&
                user[user_last_name] == shown[user_last_name]) {
                shown = std::move(user);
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
    state.selection = state.data_users[*row];
    window.set_text(keys::users::selection, get_users_selection_label(*state.selection));
    if (ui::show_saved_row(window, state.table, keys::users::search, *row,
                           [&state](std::size_t index) { return match_users_row(state, index); })) {
        state.query.clear();
    }
}

std::vector<TriggerPopup> trigger_popups(const std::string& shown) {
    const auto invalid = [](const char* trigger, const char* text) {
        return TriggerPopup{trigger, "Invalid Input", "warning", text};
    };
    const auto incomplete = [](const char* trigger, const char* text) {
        return TriggerPopup{trigger, "Incomplete Form", "warning", text};
    };
    const auto set = [](const char* trigger, const std::string& text) {
        return TriggerPopup{trigger, "User Property Set", "success", text};
    };
    return {
        invalid("-FIRST_NAME_SAME-", "The first name entered is already in use."),
        incomplete("-FIRST_NAME_BLANK-", "The first name must not be left blank."),
        invalid("-FIRST_NAME_SPACE-", "The first name must not contain excessive spaces."),
        set("-FIRST_NAME_CHANGED-", "The selected user's first name has been set to \"" + shown + "\"."),
        invalid("-LAST_NAME_SAME-", "The last name entered is already in use."),
        incomplete("-LAST_NAME_BLANK-", "The last name must not be left blank."),
        invalid("-LAST_NAME_SPACE-", "The last name must not contain excessive spaces."),
        set("-LAST_NAME_CHANGED-", "The selected user's last name has been set to \"" + shown + "\"."),
        invalid("-LOCKED_SAME-", "The locked status selected is already in use."),
        set("-LOCKED_CHANGED-", "The selected user's locked status has been set to \"" + shown + "\"."),
        invalid("-BALANCE_SAME-", "The balance entered is already in use."),
        incomplete("-BALANCE_BLANK-", "The balance must not be left blank."),
        invalid("-BALANCE_INVALID-", "The balance must be a dollar amount."),
        set("-BALANCE_CHANGED-", "The selected user's balance has been set to " + shown + "."),
        incomplete("-PAYMENT_BLANK-", "The payment must not be left blank."),
        invalid("-PAYMENT_INVALID-", "The payment must be a dollar amount."),
        invalid("-PAYMENT_LOW-", "The payment must be above zero."),
        {"-PAYMENT_ACCEPTED-", "Payment Accepted", "success",
         shown + " was added to the selected user's balance."},
    };
}

// One Save's way through the form. After a refusal the Value field is given back: a name or a balance
// reset to the user's current one and highlighted, a payment emptied, the locked status's combo
// focused. A cancelled question gives it back too, except that a payment's amount stays in the field.
struct UserSave {
    ui::Window& window;
    UsersState& state;
    const Row& user;
    std::string shown;
    bool highlight_value = false;

    std::string current_text() const {
        if (state.property == "Balance") {
            return convert_money(value_amount(user[user_balance]));
        }
        return value_text(user[state.property == "First Name" ? user_first_name : user_last_name]);
    }
    void give_back() {
        if (state.property == "Locked") {
            window.focus(keys::users::value_combo);
        } else if (state.property == "Payment") {
            window.set_text(keys::users::value, "");
        } else {
            window.set_text(keys::users::value, current_text());
            highlight_value = true;
        }
    }
    void cancelled() {
        if (state.property == "Locked") {
            state.value = value_boolean(user[user_locked]) ? "True" : "False";
            window.set_text(keys::users::value_combo, *state.value);
            window.focus(keys::users::value_combo);
        } else if (state.property != "Payment") {
            give_back();  // the amount of a payment stays in the field
        }
    }
    void refuse(Triggers& triggers, const std::string& trigger) {
        give_back();
        append_triggers(triggers, trigger);
    }
};

// The writes of one confirmed change. A balance comes with its notification, which the user reads at
// the next log-in; a payment also with its History row, every other change with its journal entry.
void write_user_change(const Row& user, const std::string& property, const forms::Change& change) {
    const std::string username = value_text(user[user_username]);
    if (property == "Payment") {
        set_value_table("Users", "Username", Value{username}, change.column, change.value);
    } else {
        set_value_journaled(journal_admin, "Users", Value{username}, change.column, change.value);
    }
    if (property == "Balance") {
        append_notifications(username, 0, value_amount(change.value));
    } else if (property == "Payment") {
        const double balance_old = value_amount(user[user_balance]);
        append_history({.user = value_text(user[user_first_name]) + " " + value_text(user[user_last_name]) +
                                " (" + username + ")",
                        .mode = "Admin",
                        .action = "Payment",
                        .description = change.shown + " added",
                        .total = change.added,
                        .balance_old = balance_old,
                        .balance_new = value_amount(change.value)});
        // After the balance write: a second payment's message is merged into one naming the balance
        // now stored.
        append_notifications(username, 1, change.added);
    }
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
            const bool locked = save.state.property == "Locked";
            forms::Decision decision = forms::check_user_property(
                save.state.property,
                save.window.text_of(locked ? keys::users::value_combo : keys::users::value),
                user_values(save.user));
            return take_change(
                std::move(decision), [&](const std::string& trigger) { save.refuse(triggers, trigger); },
                [&](const std::string& text) { save.window.set_text(keys::users::value, text); });
        },
        .confirm =
            [&save](const forms::Change& change) {
                const bool confirmed =
                    window_popup_general({.title = save.state.property == "Payment" ? "Confirm Payment"
                                                                                    : "Confirm User Property",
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
                // All or none; an amount the database cannot store is refused with the rest, and a
                // database that fails ends in the crash log with nothing of the Save written.
                try {
                    in_transaction([&] { write_user_change(save.user, save.state.property, change); });
                } catch (const std::exception& error) {
                    if (!change.refused || !is_refused_value(error)) {
                        throw;
                    }
                    save.refuse(triggers, *change.refused);
                    return;
                }
                if (save.state.property == "Payment") {
                    save.window.set_text(keys::users::value, "");
                }
                save.shown = change.shown;
                append_triggers(triggers, change.trigger);
            },
        .report =
            [&save](const Triggers&) {
                ui::focus_saved_value(
                    save.window,
                    save.state.property == "Locked" ? keys::users::value_combo : keys::users::value,
                    save.highlight_value);
                refresh_users(save.window, save.state);
            },
        .messages = [&save] { return trigger_popups(save.shown); },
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
    UserSave save{window, state, user, {}};
    ui::run_save(user_save_steps(save));
}
