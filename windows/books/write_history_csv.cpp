/*
 * Exports the history ledger as CSV in two shapes: the shown columns alone, or those columns
 * between an ID and a Status with the archive included. Rows come one by one through the callback
 * given to read_history_ledger and go straight to the CsvWriter. Both exports send their shown
 * cells through write_shown_values, so column order and guarding stay alike.
 */
#include <array>
#include <string>

#include "books/history.h"
#include "data/ledger.h"

namespace {

// Worked out at compile time: entry 0 is the row position of the first shown column, and so on.
// Positions past shown_count() are left out.
constexpr auto shown_positions = [] {
    constexpr auto positions = table_layout::history.schema_positions();
    std::array<std::size_t, table_layout::history.shown_count()> shown{};
    for (std::size_t column = 0; column < shown.size(); ++column) {
        shown[column] = positions[column];
    }
    return shown;
}();
constexpr std::size_t identifier_position = table_layout::history.schema_positions().back();

// Takes the column's place in the shown order, not its position in the row.
bool is_typed(std::size_t column) {
    return column == history_column_user || column == history_column_description;
}

const char* place_text(LedgerPlace place) {
    switch (place) {
        case LedgerPlace::archived:
            return "Archived";
        case LedgerPlace::deleted:
            return "Deleted";
        case LedgerPlace::current:
            break;
    }
    // Reached by current, and by a value outside the enumerators.
    return "Current";
}

// A row's shown values in the table's order, the User and the Description guarded as what people typed.
void write_shown_values(CsvWriter& writer, std::span<const ValueView> row, std::string& scratch) {
    for (std::size_t column = 0; column < shown_positions.size(); ++column) {
        writer.field(history_cell_text(row[shown_positions[column]], scratch),
                     [column] { return is_typed(column); });
    }
}

}  // namespace

std::size_t write_history_csv(const CsvOutput& output) {
    CsvWriter writer(output);
    for (const std::string& heading : history_headings) {
        writer.field(heading);
    }
    writer.end_line();
    std::size_t rows = 0;
    std::string scratch;
    // The place goes unnamed because this export has no Status column.
    read_history_ledger(LedgerReach::history, [&](std::span<const ValueView> row, LedgerPlace) {
        write_shown_values(writer, row, scratch);
        writer.end_line();
        ++rows;
    });
    writer.finish();
    return rows;
}

// Each row's ID first, so that "Refund of purchase 3" or the journal's "rows 1, 3" find their rows.
std::size_t write_history_ledger_csv(const CsvOutput& output) {
    CsvWriter writer(output);
    // The headings must keep the order in which the callback below writes its fields: ID, shown
    // values, Status.
    writer.field("ID");
    for (const std::string& heading : history_headings) {
        writer.field(heading);
    }
    writer.field("Status");
    writer.end_line();
    std::size_t rows = 0;
    std::string scratch;
    read_history_ledger(LedgerReach::with_archive, [&](std::span<const ValueView> row, LedgerPlace place) {
        writer.field(history_cell_text(row[identifier_position], scratch));
        write_shown_values(writer, row, scratch);
        writer.field(place_text(place));
        writer.end_line();
        ++rows;
    });
    // The count returned leaves out the heading line.
    writer.finish();
    return rows;
}
