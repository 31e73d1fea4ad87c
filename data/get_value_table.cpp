/*
 * Asks get_values_table for a single column and moves out the one value of its row.
 */
#include <array>

#include "data/data.h"

Value get_value_table(std::string_view table, std::string_view column, const Value& identifier,
                      std::string_view property) {
    const std::array<std::string_view, 1> properties{property};
    return std::move(get_values_table(table, column, identifier, properties)[0]);
}
