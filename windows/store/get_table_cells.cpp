/*
 * Turns stored rows into the text cells that tables show. The layout versions pair a row count
 * with a callback that makes one cell's text on request, while the others build every string up
 * front.
 */
#include <algorithm>
#include <variant>

#include "store/store.h"
#include "store/table_cells.h"

std::string get_cell_text(const Value& value) {
    return shown_text(value, Shown::as_stored);
}

ui::TableCells get_layout_cells(const Rows& rows, std::span<const LayoutColumn> columns) {
    // The callback refers to the caller's rows and column layouts without copying them, so both
    // must outlive it. A column past the layout gives empty text.
    return {rows.size(), [&rows, columns](std::size_t row, std::size_t column) {
                return column < columns.size() ? shown_text(rows[row][column], columns[column].shown)
                                               : std::string();
            }};
}

ui::TableCells get_layout_cells(const FlatRows& rows, std::span<const LayoutColumn> columns) {
    return {rows.size(), [&rows, columns](std::size_t row, std::size_t column) {
                return column < columns.size() ? shown_text(rows.value(row, column), columns[column].shown)
                                               : std::string();
            }};
}

std::vector<std::vector<std::string>> get_table_cells(Rows rows, std::size_t columns) {
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size());
    for (Row& row : rows) {
        std::vector<std::string>& line = cells.emplace_back();
        // Short rows are not padded: with columns 4, a row of 3 values yields 3 cells.
        const std::size_t shown = std::min(columns, row.size());
        line.reserve(shown);
        for (std::size_t column = 0; column < shown; ++column) {
            if (auto* text = std::get_if<std::string>(&row[column])) {
                // Moving is allowed because rows is this function's own parameter and each value
                // is read once.
                line.push_back(std::move(*text));
            } else {
                line.push_back(get_cell_text(row[column]));
            }
        }
    }
    return cells;
}

std::vector<std::string> get_store_cells(const Row& item) {
    // The item must hold all four positions, as none is checked here.
    return {get_cell_text(item[item_id]), get_cell_text(item[item_name]), get_cell_text(item[item_price]),
            get_cell_text(item[item_stock])};
}

std::vector<std::vector<std::string>> get_store_cells(const Rows& items) {
    std::vector<std::vector<std::string>> cells;
    cells.reserve(items.size());
    for (const Row& item : items) {
        cells.push_back(get_store_cells(item));
    }
    return cells;
}
