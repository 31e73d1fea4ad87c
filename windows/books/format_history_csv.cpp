#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "books/history.h"
#include "data/data.h"

namespace {

// A spreadsheet runs a cell that begins with one of these as a formula.
bool could_run_as_formula(std::string_view field) {
    return !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
}

void append_field(std::string& text, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        text += field;
        return;
    }
    text += '"';
    for (const char character : field) {
        if (character == '"') {
            text += '"';
        }
        text += character;
    }
    text += '"';
}

template <typename Fields, typename Typed>
void append_line(std::string& text, const Fields& fields, const Typed& typed) {
    const std::string marker_empty = get_marker_empty();
    std::string guarded;
    for (std::size_t column = 0; column < fields.size(); ++column) {
        if (column > 0) {
            text += ',';
        }
        std::string_view field = fields[column];
        // The empty marker of a row without a user is the program's own text, never a formula.
        if (field != marker_empty && could_run_as_formula(field) && typed(column)) {
            guarded = "'";
            guarded += field;
            field = guarded;
        }
        append_field(text, field);
    }
    text += "\r\n";
}

const std::vector<std::size_t> history_typed_columns{history_column_user, history_column_description};

}  // namespace

std::string format_table_csv(const std::vector<std::string>& headings, const HistoryTableRows& rows,
                             const std::function<bool(std::size_t row, std::size_t column)>& typed) {
    std::string text;
    append_line(text, headings, [](std::size_t) { return false; });
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const std::vector<std::string>& row = rows[index];
        if (row.size() != headings.size()) {
            throw std::invalid_argument("format_table_csv: a row of " + std::to_string(row.size()) +
                                        " values instead of " + std::to_string(headings.size()));
        }
        append_line(text, row, [&](std::size_t column) { return typed(index, column); });
    }
    return text;
}

std::string format_table_csv(const std::vector<std::string>& headings, const HistoryTableRows& rows,
                             const std::vector<std::size_t>& typed_columns) {
    return format_table_csv(headings, rows, [&](std::size_t, std::size_t column) {
        return std::find(typed_columns.begin(), typed_columns.end(), column) != typed_columns.end();
    });
}

std::string format_history_csv(const HistoryTableRows& rows) {
    return format_table_csv(history_headings, rows, history_typed_columns);
}

std::string format_history_csv(const HistoryTableRows& rows, const std::string& first_heading,
                               const std::string& last_heading) {
    std::vector<std::string> headings{first_heading};
    headings.insert(headings.end(), history_headings.begin(), history_headings.end());
    headings.push_back(last_heading);
    return format_table_csv(headings, rows, {history_column_user + 1, history_column_description + 1});
}
