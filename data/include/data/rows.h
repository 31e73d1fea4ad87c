// Small helpers shared by the clean_ and format_ functions.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "data/data.h"
#include "data/table_layouts.h"

// Throws std::invalid_argument unless every row has the given number of values, so that a row of
// another table can never be reshaped into nonsense.
void check_row_width(const Rows& rows, std::size_t width, std::string_view function);

// The values at the given positions of a row, in that order: copied, or moved out of a row given away.
Row pick_values(const Row& row, std::span<const std::size_t> positions);
Row pick_values(Row&& row, std::span<const std::size_t> positions);

// Every row rearranged where it stands so that it holds the values at the given positions, in that order;
// the values are moved, and a row that only loses its last values is just shortened. Given the layout's
// columns, each row is also formatted as shown there, in the same pass over the rows.
void reshape_rows(Rows& rows, std::span<const std::size_t> positions,
                  std::span<const LayoutColumn> formatted_as = {});

// A value, or every value of the row, as its layout column shows it.
void format_shown_value(Value& value, Shown shown);
void format_shown_values(Row& row, std::span<const LayoutColumn> columns);

// Money text for a money value; any other value passes unchanged.
Value format_money_value(const Value& value);

// A stable sort by the whole-number ID at the given place of every row.
void sort_rows_by_identifier(Rows& rows, std::size_t position);
