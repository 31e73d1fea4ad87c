// The History window's export, for the program's top too: the CSV text of History's rows and the file
// written so that it is never left half-written.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using HistoryTableRows = std::vector<std::vector<std::string>>;  // a row's shown texts, as in the table

// The whole file: the headings, then every row in the given order, each line ended by CR LF. A field is
// quoted only when it holds a comma, a quote, a CR or an LF. A User or Description that a spreadsheet
// would read as a formula gets a leading apostrophe.
std::string format_history_csv(const HistoryTableRows& rows);
// The same with one more column first, under `first_heading`, and one at the end, under `last_heading`:
// each row holds a value more on either side.
std::string format_history_csv(const HistoryTableRows& rows, const std::string& first_heading,
                               const std::string& last_heading);
// Any table in that same form: the headings, then the rows; the cells of the typed columns (positions
// counted from 0) that a spreadsheet would run get the leading apostrophe.
std::string format_table_csv(const std::vector<std::string>& headings, const HistoryTableRows& rows,
                             const std::vector<std::size_t>& typed_columns);
// The same with the typed cells told one by one: typed(row, column), both counted from 0.
std::string format_table_csv(const std::vector<std::string>& headings, const HistoryTableRows& rows,
                             const std::function<bool(std::size_t row, std::size_t column)>& typed);

// Writes the contents to a new file beside the target and renames it over the target, so that the target
// is either the old file or the whole new one. Throws std::system_error when the file cannot be saved.
void write_file_replacing(const std::string& path, std::string_view contents);
