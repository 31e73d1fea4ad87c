// Small helpers shared by the clean_ and format_ functions.
#pragma once

#include <cstddef>
#include <string_view>

#include "data/data.h"

// Throws std::invalid_argument unless every row has the given number of values, so that a row of
// another table can never be reshaped into nonsense.
void check_row_width(const Rows& rows, std::size_t width, std::string_view function);

// Money text for a money value; any other value passes unchanged.
Value format_money_value(const Value& value);

// A stable sort by the whole-number ID in the first place of every row.
void sort_rows_by_identifier(Rows& rows);
