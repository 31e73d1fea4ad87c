// The texts that the item, user and Store tables show for their rows.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "data/data.h"

// A value as a table cell shows it: a text as it is, a whole number in digits, an amount as money text,
// none as the empty marker.
std::string get_cell_text(const Value& value);

// Rows already reshaped for display (format_items_admin and the like), as the table's texts; only the
// first `columns` values of each row when the table shows fewer.
std::vector<std::vector<std::string>> get_table_cells(
    Rows rows, std::size_t columns = std::numeric_limits<std::size_t>::max());

// What the Store's table shows of an item (a clean_items_store row): its ID, name, price as money and stock.
std::vector<std::string> get_store_cells(const Row& item);
std::vector<std::vector<std::string>> get_store_cells(const Rows& items);
