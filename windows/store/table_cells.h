// The texts that the item, user and Store tables show for their rows.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/flat_rows.h"
#include "data/table_layouts.h"
#include "ui/window.h"

// A value as a table cell shows it: a text as it is, a whole number in digits, an amount as money text,
// none as the empty marker.
std::string get_cell_text(const Value& value);

// A table's cells made when the view asks, from rows the window keeps in a table layout's order (clean_
// rows): each value shown as its layout column says, the same texts get_table_cells gives for the rows
// format_items_admin and the like make. The rows must stay where they are while the table shows them.
ui::TableCells get_layout_cells(const Rows& rows, std::span<const LayoutColumn> columns);
ui::TableCells get_layout_cells(const FlatRows& rows, std::span<const LayoutColumn> columns);

// Rows already reshaped for display (format_items_admin and the like), as the table's texts; only the
// first `columns` values of each row when the table shows fewer.
std::vector<std::vector<std::string>> get_table_cells(
    Rows rows, std::size_t columns = std::numeric_limits<std::size_t>::max());

// What the Store's table shows of an item (a clean_items_store row): its ID, name, price as money and stock.
std::vector<std::string> get_store_cells(const Row& item);
std::vector<std::vector<std::string>> get_store_cells(const Rows& items);
