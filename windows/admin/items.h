// The Items window's working state and the helpers that act on it: the list and its search, the selection,
// Save with the checks of each property, and the item's picture.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/flat_rows.h"
#include "data/table_layouts.h"
#include "forms/item_rules.h"
#include "ui/table_search.h"
#include "ui/window.h"

// The window's event keys, for the window and its tests.
namespace keys::items {
inline constexpr ui::Key selection{"-INPUT_SELECTION-"};
inline constexpr ui::Key search{"-INPUT_SEARCH-"};
inline constexpr ui::Key property{"-COMBO_PROPERTY-"};
inline constexpr ui::Key value{"-INPUT_VALUE-"};
inline constexpr ui::Key modify{"-BUTTON_IMAGE-"};
inline constexpr ui::Key image{"-IMAGE_ITEM-"};
inline constexpr ui::Key table{"-TABLE_ITEMS-"};
inline constexpr ui::Key new_item{"-BUTTON_NEW-"};
inline constexpr ui::Key delete_item{"-BUTTON_DELETE-"};
inline constexpr ui::Key save{"-BUTTON_SAVE-"};
}  // namespace keys::items

// Positions in an item row (clean_items).
using ItemColumn = std::size_t;
inline constexpr ItemColumn item_column_id = table_layout::items.position("ID");
inline constexpr ItemColumn item_column_name = table_layout::items.position("Name");
inline constexpr ItemColumn item_column_price = table_layout::items.position("Price");
inline constexpr ItemColumn item_column_profit = table_layout::items.position("Profit");
inline constexpr ItemColumn item_column_stock = table_layout::items.position("Stock");
inline constexpr ItemColumn item_column_barcode = table_layout::items.position("Barcode");

// What the window says when the selected item is gone from the books (another writer deleted it).
inline const std::string item_gone_title{forms::item_missing_message.title};
inline const std::string item_gone_text{forms::item_missing_message.text};

struct ItemsState {
    FlatRows data_items;  // every item, sorted by ID; the table's rows in order
    // Per item: the name in lower case, spaces removed; made by the first search after a read, as an
    // administrator who only looks or picks a row never needs them.
    std::vector<std::string> names_searchable;
    ui::TableSearch table{keys::items::table};  // which items the table shows and highlights

    std::optional<Row> selection;
    std::string query;
    forms::ItemField property = forms::ItemField::id;
};

// The list: read afresh, searched by name, and the selection kept in step with the highlighted row.
void load_items(ui::Window& window, ItemsState& state);    // read afresh and shown whole, nothing highlighted
void filter_items(ui::Window& window, ItemsState& state);  // shows the items matching the query
// Read again after another counter changed the items: search, highlight, scroll and a typed value kept.
void follow_items_changes(ui::Window& window, ItemsState& state);
bool item_matches(const ItemsState& state, std::size_t row);   // the item's name holds the query
void make_searchable_names(ItemsState& state);                 // unless made since the last read
void select_items_row(ui::Window& window, ItemsState& state);  // the table's event: what is highlighted now
void take_highlighted_item(ui::Window& window, ItemsState& state, bool by_administrator);
void clear_items_selection(ui::Window& window, ItemsState& state);  // no item, without a sound
std::string get_items_search_text(const std::string& text);         // lower case, every space removed
std::optional<std::size_t> find_item(const ItemsState& state, std::size_t column, const Value& wanted);

// The Value field: the selected item's value of the property, as the field shows it.
std::string get_items_value_text(const Row& item, forms::ItemField property);
void fill_items_value(ui::Window& window, const ItemsState& state);
void show_items_picture(ui::Window& window, const QByteArray& picture);  // unless already shown

// Save and the picture actions.
void save_item_property(ui::Window& window, ItemsState& state);
void modify_item_image(ui::Window& window, ItemsState& state);

// The picture file as stored for an item: decoded by its content (PNG or JPEG), 8-bit RGB without alpha,
// exactly 406 x 406, PNG data. std::nullopt for anything that is not such a picture.
std::optional<QByteArray> read_item_picture(const std::string& path);
