// The Items window's working state and the helpers that act on it: the list and its search, the selection,
// Save with the checks of each property, and the item's picture.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data.h"
#include "ui/window.h"

inline constexpr const char* key_items_selection = "-INPUT_SELECTION-";
inline constexpr const char* key_items_search = "-INPUT_SEARCH-";
inline constexpr const char* key_items_property = "-COMBO_PROPERTY-";
inline constexpr const char* key_items_value = "-INPUT_VALUE-";
inline constexpr const char* key_items_modify = "-BUTTON_IMAGE-";
inline constexpr const char* key_items_image = "-IMAGE_ITEM-";
inline constexpr const char* key_items_table = "-TABLE_ITEMS-";

// Positions in an item row (clean_items).
enum ItemColumn : std::size_t {
    item_column_id = 0,
    item_column_name,
    item_column_price,
    item_column_profit,
    item_column_stock,
    item_column_barcode
};

struct ItemsState {
    Rows data_items;                                       // every item, sorted by ID
    std::vector<std::string> names_searchable;             // per item: the name in lower case, spaces removed
    std::vector<std::vector<std::string>> table_rows_all;  // per item: what the table shows
    std::vector<std::size_t> data_items_filtered;          // indices into data_items, in ID order

    std::optional<Row> selection;
    std::string query;
    std::string property = "ID";
    std::vector<std::string> triggers;
};

// The list: read afresh, searched, and the selection kept in step with the table's highlighted row.
void read_items(ItemsState& state);   // the list from the database, not yet shown
void match_items(ItemsState& state);  // data_items_filtered: the items matching the query
void show_items_rows(ui::Window& window, const ItemsState& state);  // the filtered list in the table
void load_items(ui::Window& window, ItemsState& state);             // read afresh, query cleared, all shown
void filter_items(ui::Window& window, ItemsState& state);           // the rows matching the query, shown
void drop_items_table_echoes(ui::Window& window);              // the table events of the window's own changes
void select_items_row(ui::Window& window, ItemsState& state);  // the table's event: what is highlighted now
void highlight_items_row(ui::Window& window, ItemsState& state, int row);  // the window's own highlight
void clear_items_selection(ui::Window& window, ItemsState& state);         // no item, without a sound
std::string get_items_search_text(const std::string& text);                // lower case, every space removed
int find_items_row(const ItemsState& state, std::size_t index);  // the table row of data_items[index], or -1

// The Value field: the selected item's value of the property, as the field shows it.
std::string get_items_value_text(const Row& item, const std::string& property);
void fill_items_value(ui::Window& window, const ItemsState& state);
void show_items_picture(ui::Window& window, const QByteArray& picture);  // unless already shown

// Save and the picture actions.
void save_item_property(ui::Window& window, ItemsState& state);
void modify_item_image(ui::Window& window, ItemsState& state);

// Decimal digits with an optional sign, blanks around, within the signed 64-bit range.
std::optional<std::int64_t> parse_whole_number(std::string_view text);

// The picture file as stored for an item: decoded by its content (PNG or JPEG), 8-bit RGB without alpha,
// exactly 406 x 406, PNG data. std::nullopt for anything that is not such a picture.
std::optional<QByteArray> read_item_picture(const std::string& path);
