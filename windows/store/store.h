// The Store window's working state and the helpers that act on it: the three searches, the selection of an
// item, the purchase and the guest's deposit confirmation. The searches (store_search.cpp) only show and
// highlight rows; the selection (store_selection.cpp) builds on them, never the other way round.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/flat_rows.h"
#include "data/operations.h"
#include "data/table_layouts.h"
#include "ui/table_search.h"
#include "ui/window.h"
#include "windows/windows.h"

// The Store's event keys, for the window and its tests.
namespace keys::store {
inline constexpr ui::Key selection{"-INPUT_SELECTION-"};
inline constexpr ui::Key mode{"-INPUT_MODE-"};
inline constexpr ui::Key search{"-INPUT_SEARCH-"};
inline constexpr ui::Key money{"-INPUT_MONEY-"};
inline constexpr ui::Key image{"-IMAGE_ITEM-"};
inline constexpr ui::Key table{"-TABLE_ITEMS-"};
inline constexpr ui::Key button_log_out{"-BUTTON_LOG_OUT-"};
inline constexpr ui::Key button_profile{"-BUTTON_PROFILE-"};
inline constexpr ui::Key button_mode{"-BUTTON_MODE-"};
inline constexpr ui::Key button_purchase{"-BUTTON_PURCHASE-"};
}  // namespace keys::store

// Positions in a store item row (clean_items_store).
using StoreColumn = std::size_t;
inline constexpr StoreColumn item_id = table_layout::store.position("ID");
inline constexpr StoreColumn item_name = table_layout::store.position("Name");
inline constexpr StoreColumn item_price = table_layout::store.position("Price");
inline constexpr StoreColumn item_stock = table_layout::store.position("Stock");

struct StoreState {
    std::optional<std::string> username;
    Mode mode = Mode::user;
    std::string name_first;
    std::string name_last;
    bool ask_log_out = false;

    FlatRows data_items;  // every item, sorted by ID; the table's rows in order
    // Per item: the name in lower case, spaces removed; made by the first name search after a read, as
    // a customer who scans a barcode or logs out at once never needs them.
    std::vector<std::string> names_searchable;
    ui::TableSearch table{keys::store::table};  // which items the table shows and highlights

    std::optional<Row> selection;
    std::string query;
    std::string search = "Name";
    double money = 0;
};

// Reads every item afresh and shows all of them (the table is not scrolled).
void load_store_items(ui::Window& window, StoreState& state);
// Reads the list, the selected item and the balance again after another counter changed them, keeping
// the search, the highlight and the scroll position.
void follow_store_changes(ui::Window& window, StoreState& state);
// Reads one item's stock afresh after a purchase of it, the one value a purchase changes in the list.
void refresh_store_item(ui::Window& window, StoreState& state, const Value& id);

// Shows the picture unless it is already shown: decoding a 406 x 406 picture is most of a keystroke.
void show_store_picture(ui::Window& window, const QByteArray& picture);

std::string get_store_money_colour(const StoreState& state);
std::string get_store_mode_colour(const std::string& search);
std::string get_store_selection_text(const StoreState& state);

// What the table's selection event does: looks at the table's selected row as it stands now.
void select_store_item(ui::Window& window, StoreState& state);
// Takes the item highlighted in the table now as the selection (or shows that none is); true when one is.
bool apply_store_selection(ui::Window& window, StoreState& state);
// The selection changes that the window makes itself (searches, Mode) take effect at once, and the
// table's echo of the change is dropped so that keys typed meanwhile (a scanner's Return) keep their order.
void clear_store_selection(ui::Window& window, StoreState& state);

// What a search leaves the window to do with the selection.
enum class StoreSearchResult {
    nothing,
    select_highlighted,  // the item highlighted in the table now becomes the selection
    clear_selection,
    clear_selection_and_scroll_to_top,
};
// The search of the current mode, run when the search text without spaces has changed: it shows and
// highlights rows of the table and says what becomes of the selection.
StoreSearchResult search_store_items(ui::Window& window, StoreState& state);
// Per item: the name as the name search compares it, in lower case with the spaces removed.
std::vector<std::string> get_searchable_names(const FlatRows& data_items);

// The pure parts of the searches, on the rows in memory.
std::string remove_spaces(const std::string& text);
std::optional<std::size_t> search_items_id(const FlatRows& data_items, const std::string& query);
// The barcode search asks the database and finds the item's row in the list by its ID.
std::optional<std::size_t> search_items_barcode(const FlatRows& data_items, const std::string& query);
// The row of the item with this ID in the list (sorted by ID), or none.
std::optional<std::size_t> find_item_row(const FlatRows& data_items, const Value& id);

// Part of the purchase flow (store_purchase.cpp).
void purchase_store_item(ui::Window& window, StoreState& state);
// Asks the books for the purchase of the item (by its ID) and, when it is done, updates state.money: the
// balance now stored, or a guest's amount due grown by the total.
Outcome<PurchaseDone> write_store_purchase(StoreState& state, const Row& item, std::int64_t quantity);
// true when the guest confirmed the deposit and the window is to close.
bool confirm_store_deposit(ui::Window& window, StoreState& state);
