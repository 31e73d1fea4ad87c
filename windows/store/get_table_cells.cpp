#include <algorithm>
#include <variant>

#include "store/store.h"
#include "store/table_cells.h"

std::string get_cell_text(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*number);
    }
    if (const auto* amount = std::get_if<double>(&value)) {
        return convert_money(*amount);
    }
    return get_marker_empty();
}

std::vector<std::vector<std::string>> get_table_cells(Rows rows, std::size_t columns) {
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size());
    for (Row& row : rows) {
        std::vector<std::string>& line = cells.emplace_back();
        const std::size_t shown = std::min(columns, row.size());
        line.reserve(shown);
        for (std::size_t column = 0; column < shown; ++column) {
            if (auto* text = std::get_if<std::string>(&row[column])) {
                line.push_back(std::move(*text));
            } else {
                line.push_back(get_cell_text(row[column]));
            }
        }
    }
    return cells;
}

std::vector<std::string> get_store_cells(const Row& item) {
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
