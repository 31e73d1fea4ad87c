// The History window's table and its export: the rows as the table shows them, the CSV text made from
// them and the file written so that it is never left half-written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/data.h"
#include "data/table_layouts.h"
#include "ui/key.h"
#include "windows/history_csv.h"

// The History window's own event keys, named once for the window and its tests.
namespace keys::history {
inline constexpr ui::Key table{"-TABLE_HISTORY-"};
inline constexpr ui::Key export_table{"-BUTTON_EXPORT_TABLE-"};
inline constexpr ui::Key delete_rows{"-BUTTON_DELETE_SELECTED_ROWS-"};
inline constexpr ui::Key refund_purchase{"-BUTTON_REFUND_PURCHASE-"};
}  // namespace keys::history

// What the table heads its columns with, and the first line of the exported file.
inline const std::vector<std::string> history_headings = table_layout::history.headings();

// Positions of the columns that hold text people typed: a user's names and an event's title.
inline constexpr std::size_t history_column_user = table_layout::history.position("User");
inline constexpr std::size_t history_column_description = table_layout::history.position("Description");

// Refund Purchase on the highlighted rows (their History IDs): the popup that refuses, or the question and,
// once confirmed, the refund (refund_purchase). true when the refund was written.
bool refund_history_purchase(const std::vector<Value>& highlighted);
