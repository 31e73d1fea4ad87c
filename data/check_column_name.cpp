/*
 * Returns the column name unchanged when the table's schema lists it, matched exactly including
 * case, and throws std::invalid_argument otherwise.
 */
#include <algorithm>
#include <stdexcept>
#include <string>

#include "data/schema.h"

std::string_view check_column_name(const TableSchema& table, std::string_view column) {
    if (std::find(table.columns.begin(), table.columns.end(), column) == table.columns.end()) {
        throw std::invalid_argument("Unknown column of " + std::string(table.name) + ": \"" +
                                    std::string(column) + "\"");
    }
    return column;
}
