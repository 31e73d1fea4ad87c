// Save in the Users window: one property of the selected user, or a payment, checked, confirmed, written,
// and reported once the list has been read again with the same user still selected.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "forms/text_rules.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/table_save.h"
#include "windows/table_cells.h"
#include "windows/users.h"

namespace {

// What one Save did, for the popups that report it and for the Value field afterwards.
struct SaveOutcome {
    std::string shown;             // the new name, status or amount that the success popups name
    bool highlight_value = false;  // the Value input was reset: its whole text is highlighted
};

bool confirm(const std::string& title, const std::string& text) {
    return window_popup_general({.title = title,
                                 .icon = "choice",
                                 .text = text,
                                 .button_false = "Cancel",
                                 .button_true = "Confirm"}) == true;
}

void reset_value(ui::Window& window, SaveOutcome& outcome, const std::string& text) {
    window.set_text(key_users_value, text);
    outcome.highlight_value = true;
}

struct NameProperty {
    UserColumn column;
    const char* column_name;  // the column written: never taken from typed text
    const char* words;        // "first name"
    const char* trigger;      // "FIRST_NAME"
};

void save_name(ui::Window& window, UsersState& state, SaveOutcome& outcome, const NameProperty& name) {
    const Row& user = *state.selection;
    const std::string current = value_text(user[name.column]);
    const std::string typed = window.text_of(key_users_value);
    const std::string trigger = std::string("-") + name.trigger;
    if (typed == current) {
        reset_value(window, outcome, current);
        append_triggers(state.triggers, trigger + "_SAME-");
    } else if (forms::is_blank(typed)) {
        reset_value(window, outcome, current);
        append_triggers(state.triggers, trigger + "_BLANK-");
    } else if (forms::has_excessive_spaces(typed)) {
        reset_value(window, outcome, current);
        append_triggers(state.triggers, trigger + "_SPACE-");
    } else if (confirm("Confirm User Property",
                       std::string("Set the selected user's ") + name.words + " to \"" + typed + "\"?")) {
        set_value_table("Users", "Username", user[user_username], name.column_name, Value{typed});
        outcome.shown = typed;
        append_triggers(state.triggers, trigger + "_CHANGED-");
    } else {
        reset_value(window, outcome, current);
    }
}

void save_locked(ui::Window& window, UsersState& state, SaveOutcome& outcome) {
    const Row& user = *state.selection;
    const std::string current = value_boolean(user[user_locked]) ? "True" : "False";
    const std::string chosen = window.text_of(key_users_value_combo);
    if (chosen == current) {
        window.focus(key_users_value_combo);
        append_triggers(state.triggers, "-LOCKED_SAME-");
    } else if (confirm("Confirm User Property",
                       "Set the selected user's locked status to \"" + chosen + "\"?")) {
        set_value_table("Users", "Username", user[user_username], "Locked",
                        Value{std::int64_t{chosen == "True" ? 1 : 0}});
        outcome.shown = chosen;
        append_triggers(state.triggers, "-LOCKED_CHANGED-");
    } else {
        state.value = current;
        window.set_text(key_users_value_combo, current);
        window.focus(key_users_value_combo);
    }
}

// The typed amount, or nothing when the text is no dollar amount.
std::optional<double> parse_amount(const std::string& text) {
    try {
        return convert_money(text);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// The writes of one confirmed change, all or none; false when the database refused them (an amount it
// cannot store among them), which the window reports as an amount it cannot take.
bool write_all(const std::function<void()>& writes) {
    try {
        in_transaction(writes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void save_balance(ui::Window& window, UsersState& state, SaveOutcome& outcome) {
    const Row& user = *state.selection;
    const std::string username = value_text(user[user_username]);
    const double current = value_amount(user[user_balance]);
    const std::string typed = window.text_of(key_users_value);
    const std::optional<double> amount = parse_amount(typed);
    bool refused = !amount.has_value() || !std::isfinite(*amount);
    if (!refused) {
        if (round_to_cents(*amount) == round_to_cents(current)) {
            reset_value(window, outcome, convert_money(current));
            append_triggers(state.triggers, "-BALANCE_SAME-");
            return;
        }
        const std::string amount_text = convert_money(*amount);
        window.set_text(key_users_value, amount_text);
        if (!confirm("Confirm User Property", "Set the selected user's balance to " + amount_text + "?")) {
            reset_value(window, outcome, convert_money(current));
            return;
        }
        // The notification tells the balance just written; the user reads it at the next log-in.
        refused = !write_all([&] {
            set_value_table("Users", "Username", Value{username}, "Balance", Value{*amount});
            append_notifications(username, 0, *amount);
        });
        if (!refused) {
            outcome.shown = amount_text;
            append_triggers(state.triggers, "-BALANCE_CHANGED-");
            return;
        }
    }
    append_triggers(state.triggers, forms::is_blank(typed) ? "-BALANCE_BLANK-" : "-BALANCE_INVALID-");
    reset_value(window, outcome, convert_money(current));
}

void save_payment(ui::Window& window, UsersState& state, SaveOutcome& outcome) {
    const Row& user = *state.selection;
    const std::string username = value_text(user[user_username]);
    const double balance_old = value_amount(user[user_balance]);
    const std::string typed = window.text_of(key_users_value);
    const std::optional<double> amount = parse_amount(typed);
    bool refused = !amount.has_value() || !std::isfinite(*amount);
    if (!refused) {
        if (*amount <= 0) {
            window.set_text(key_users_value, "");
            append_triggers(state.triggers, "-PAYMENT_LOW-");
            return;
        }
        const std::string amount_text = convert_money(*amount);
        window.set_text(key_users_value, amount_text);
        if (!confirm("Confirm Payment", "Add " + amount_text + " to the selected user's balance?")) {
            return;  // the amount stays in the field, nothing written
        }
        const double balance_new = round_to_cents(balance_old + *amount);
        // A balance beyond what a number holds is refused by the write, like any amount the database
        // cannot store.
        refused = !write_all([&] {
            set_value_table("Users", "Username", Value{username}, "Balance", Value{balance_new});
            append_history({.user = value_text(user[user_first_name]) + " " +
                                    value_text(user[user_last_name]) + " (" + username + ")",
                            .mode = "Admin",
                            .action = "Payment",
                            .description = amount_text + " added",
                            .total = *amount,
                            .balance_old = balance_old,
                            .balance_new = balance_new});
            // After the balance write: a second payment's message is merged into one naming the
            // balance now stored.
            append_notifications(username, 1, *amount);
        });
        if (!refused) {
            window.set_text(key_users_value, "");
            outcome.shown = amount_text;
            append_triggers(state.triggers, "-PAYMENT_ACCEPTED-");
            return;
        }
    }
    append_triggers(state.triggers, forms::is_blank(typed) ? "-PAYMENT_BLANK-" : "-PAYMENT_INVALID-");
    window.set_text(key_users_value, "");
}

std::optional<std::size_t> find_user(const UsersState& state, const Value& username) {
    const auto found = std::find_if(state.data_users.begin(), state.data_users.end(),
                                    [&username](const Row& user) { return user[user_username] == username; });
    if (found == state.data_users.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - state.data_users.begin());
}

// Only a new name can move a user in the sorted list, and while the window is open this program is the
// only one writing (it holds the Data folder): after any other Save only the user's own row is read again
// and redrawn, which with 10,000 users is most of the refresh saved. The list is read whole whenever the
// stored row's names are not the ones shown. Returns the user's place in the list, if the user is still
// there.
std::optional<std::size_t> reread_selected_user(ui::Window& window, UsersState& state,
                                                const Value& username) {
    const std::optional<std::size_t> row = find_user(state, username);
    if (row && state.property != "First Name" && state.property != "Last Name") {
        if (std::optional<Row> stored = get_data_user(value_text(username))) {
            Row user = std::move(clean_users(Rows{std::move(*stored)}).front());
            Row& shown = state.data_users[*row];
            if (user[user_first_name] == shown[user_first_name] &&
                user[user_last_name] == shown[user_last_name]) {
                shown = std::move(user);
                window.set_table_row(key_users_table, *row,
                                     get_table_cells(format_users_admin({shown})).front());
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
    window.set_text(key_users_selection, get_users_selection_label(*state.selection));
    if (ui::show_saved_row(window, state.table, key_users_search, *row,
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

    SaveOutcome outcome;
    if (state.property == "First Name") {
        save_name(window, state, outcome, {user_first_name, "First Name", "first name", "FIRST_NAME"});
    } else if (state.property == "Last Name") {
        save_name(window, state, outcome, {user_last_name, "Last Name", "last name", "LAST_NAME"});
    } else if (state.property == "Locked") {
        save_locked(window, state, outcome);
    } else if (state.property == "Balance") {
        save_balance(window, state, outcome);
    } else {
        save_payment(window, state, outcome);
    }

    ui::focus_saved_value(window, state.property == "Locked" ? key_users_value_combo : key_users_value,
                          outcome.highlight_value);
    refresh_users(window, state);

    show_trigger_popups(state.triggers, trigger_popups(outcome.shown));
    state.triggers.clear();
}
