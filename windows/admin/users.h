// The Users window's working state and the helpers that act on it: the user list and its search, the
// selection kept in step with the table's highlighted row, the Value field, and Save.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/flat_rows.h"
#include "data/table_layouts.h"
#include "forms/user_rules.h"
#include "ui/table_search.h"
#include "ui/window.h"

// The window's event keys, for the window and its tests.
namespace keys::users {
inline constexpr ui::Key selection{"-INPUT_SELECTION-"};
inline constexpr ui::Key search{"-INPUT_SEARCH-"};
inline constexpr ui::Key property{"-COMBO_PROPERTY-"};
inline constexpr ui::Key value{"-INPUT_VALUE-"};
inline constexpr ui::Key value_combo{"-COMBO_VALUE-"};
inline constexpr ui::Key table{"-TABLE_USERS-"};
inline constexpr ui::Key log_in{"-BUTTON_LOG_IN-"};
inline constexpr ui::Key delete_user{"-BUTTON_DELETE-"};
inline constexpr ui::Key save{"-BUTTON_SAVE-"};
}  // namespace keys::users

// Positions in a user row (clean_users).
using UserColumn = std::size_t;
inline constexpr UserColumn user_first_name = table_layout::users.position("First Name");
inline constexpr UserColumn user_last_name = table_layout::users.position("Last Name");
inline constexpr UserColumn user_username = table_layout::users.position("Username");
inline constexpr UserColumn user_locked = table_layout::users.position("Locked");
inline constexpr UserColumn user_ask_log_out = table_layout::users.position("Ask Log Out");
inline constexpr UserColumn user_search_mode = table_layout::users.position("Search Mode");
inline constexpr UserColumn user_balance = table_layout::users.position("Balance");

// What the window says when the selected user is gone from the books (another writer deleted the account).
inline const std::string user_gone_title{forms::user_missing_message.title};
inline const std::string user_gone_text{forms::user_missing_message.text};

// What the search looks in: lower case, and the names without spaces.
struct UserNames {
    std::string first_name, last_name, username;
};

struct UsersState {
    FlatRows data_users;  // every user, sorted by name (clean_users)
    // Per user; made by the first search after each read, as a Save that reads the list again after a
    // name change must not pay for 10,000 users' search texts that no search may ask for.
    std::vector<UserNames> names_searchable;
    ui::TableSearch table{keys::users::table};  // shows the users that match the query

    std::optional<Row> selection;
    std::string query;
    forms::UserField property = forms::UserField::first_name;
    std::optional<std::string> value;  // the locked status last shown in or chosen from the Value combo
};

// The search text as the query: lower case, every space removed.
std::string get_users_query(const std::string& search_text);

std::string get_users_selection_label(const Row& user);  // " Ann Lee (ann) "

// Reads every user afresh and shows all of them, none highlighted (the table is not scrolled).
void load_users(ui::Window& window, UsersState& state);
// Read again after another counter changed the users: search, highlight, scroll and a typed value kept.
void follow_users_changes(ui::Window& window, UsersState& state);
// Whether the user at this index of the list matches the query: first name, last name and username,
// each on its own. The first call after a read makes every user's search texts.
bool match_users_row(UsersState& state, std::size_t index);

// What the table's event does: looks at the highlighted row as it stands now.
void select_users_row_changed(ui::Window& window, UsersState& state);
// The search text changed: a new query narrows or widens the list, selecting a single match.
void search_users(ui::Window& window, UsersState& state);
// Clears the selection and everything shown for it, without a sound.
void clear_users_selection(ui::Window& window, UsersState& state);

// The Value field for the current property: the input or the combo, filled from the selection.
void show_users_value_element(ui::Window& window, const UsersState& state);
void fill_users_value(ui::Window& window, UsersState& state);
// The user's value of the property as the Value field or combo shows it ("True" or "False" for the
// locked status); empty for a payment.
std::string get_users_value_text(const Row& user, forms::UserField property);
void empty_users_value(ui::Window& window, UsersState& state);

// Save: one property of the selected user, or a payment; checks, confirms, writes, refreshes, reports.
void save_users(ui::Window& window, UsersState& state);
