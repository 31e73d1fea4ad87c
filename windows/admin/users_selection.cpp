// The Users window's list: loading, the search by first name, last name or username, the selection kept
// in step with the highlighted row, and the Value field filled for the current property.
#include <algorithm>
#include <cstdint>
#include <variant>

#include "admin/users.h"
#include "store/table_cells.h"
#include "ui/play_sound.h"

namespace {

std::string without_spaces(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(result), [](char c) { return c != ' '; });
    return result;
}

// First name and last name without spaces, and the username, each lowered and matched on its own: a
// first name run into the last name finds nobody.
UserNames searchable_names(const FlatRows& users, std::size_t row) {
    return {lower_text(without_spaces(value_text(users.value(row, user_first_name)))),
            lower_text(without_spaces(value_text(users.value(row, user_last_name)))),
            lower_text(value_text(users.value(row, user_username)))};
}

bool same_user(const std::optional<Row>& selection, const Row& user) {
    return selection.has_value() && (*selection)[user_username] == user[user_username];
}

// The highlighted row becomes the selection; true when a row is highlighted.
bool apply_highlight(ui::Window& window, UsersState& state) {
    const std::optional<std::size_t> index = state.table.highlighted(window);
    if (!index) {
        play_sound("scrape");
        clear_users_selection(window, state);
        window.focus(keys::users::search);
        return false;
    }
    const Row user = state.data_users.row(*index);
    if (same_user(state.selection, user)) {
        play_sound("nope");
    } else {
        play_sound("click");
        state.selection = user;
        window.set_text(keys::users::selection, get_users_selection_label(user));
        window.set_background(keys::users::selection, ui::colour_green);
    }
    return true;
}

}  // namespace

std::string get_users_query(const std::string& search_text) {
    return lower_text(without_spaces(search_text));
}

bool match_users_row(UsersState& state, std::size_t index) {
    if (state.query.empty()) {
        return true;  // every text holds the empty one: no search texts are needed for it
    }
    if (state.names_searchable.size() != state.data_users.size()) {
        state.names_searchable.clear();
        state.names_searchable.reserve(state.data_users.size());
        for (std::size_t row = 0; row < state.data_users.size(); ++row) {
            state.names_searchable.push_back(searchable_names(state.data_users, row));
        }
    }
    const UserNames& names = state.names_searchable[index];
    return names.first_name.find(state.query) != std::string::npos ||
           names.last_name.find(state.query) != std::string::npos ||
           names.username.find(state.query) != std::string::npos;
}

std::string get_users_selection_label(const Row& user) {
    return " " + value_text(user[user_first_name]) + " " + value_text(user[user_last_name]) + " (" +
           value_text(user[user_username]) + ") ";
}

void load_users(ui::Window& window, UsersState& state) {
    state.data_users = get_data_users_admin();
    state.names_searchable.clear();  // made again by the first search that needs them
    state.table.set_cells(window, get_layout_cells(state.data_users, table_layout::users.columns));
}

void select_users_row_changed(ui::Window& window, UsersState& state) {
    if (apply_highlight(window, state)) {
        // One change of the highlight acts once, however many events the table raised for it.
        clear_events(window);
        fill_users_value(window, state);
        window.focus(keys::users::search);
    }
}

void search_users(ui::Window& window, UsersState& state) {
    const std::string query = get_users_query(window.text_of(keys::users::search));
    if (query == state.query) {
        return;
    }
    state.query = query;
    const bool had_highlight = state.selection.has_value() || state.table.highlighted(window).has_value();
    // The table's rows are replaced, which never keeps a highlight, even when the same users come back.
    state.table.clear_highlight(window);
    state.table.filter(window, [&state](std::size_t index) { return match_users_row(state, index); });
    if (state.table.shown_count() == 1) {
        if (apply_highlight(window, state)) {  // the only match is highlighted
            fill_users_value(window, state);
        }
        window.focus(keys::users::search);
    } else if (had_highlight) {
        apply_highlight(window, state);  // no row is highlighted now: the selection goes
    }
}

void clear_users_selection(ui::Window& window, UsersState& state) {
    state.selection.reset();
    window.set_text(keys::users::selection, "None");
    window.set_background(keys::users::selection, ui::colour_grey28);
    empty_users_value(window, state);
}

void show_users_value_element(ui::Window& window, const UsersState& state) {
    const bool locked = forms::user_field_form(state.property).shown == forms::UserValueShown::combo;
    window.set_visible(keys::users::value, !locked);
    window.set_visible(keys::users::value_combo, locked);
}

void empty_users_value(ui::Window& window, UsersState& state) {
    window.set_text(keys::users::value, "");
    state.value.reset();
    window.set_text(keys::users::value_combo, "");
}

void fill_users_value(ui::Window& window, UsersState& state) {
    if (state.selection) {
        const std::string text = get_users_value_text(*state.selection, state.property);
        if (forms::user_field_form(state.property).shown == forms::UserValueShown::combo) {
            state.value = text;
            window.set_text(keys::users::value_combo, text);
        } else {
            window.set_text(keys::users::value, text);
        }
    }
}

std::string get_users_value_text(const Row& user, forms::UserField property) {
    const forms::UserFieldForm& form = forms::user_field_form(property);
    if (!form.shows) {
        return {};  // a payment starts from nothing
    }
    const Value& value = user[*form.shows];
    switch (form.shown) {
        case forms::UserValueShown::text:
            return value_text(value);
        case forms::UserValueShown::combo:
            return value_boolean(value) ? "True" : "False";
        case forms::UserValueShown::money:
            return convert_money(value_amount(value));
        case forms::UserValueShown::empty:
            break;
    }
    return {};
}
