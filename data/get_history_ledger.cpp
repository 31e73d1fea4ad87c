/*
 * Joins History and, where the books have one, its archive into a single list of rows ordered by
 * ID. Beside the rows runs a list of places that says where each row came from. The two lists
 * share their indexes, so a row and its place are added together and later moved together.
 */
#include <algorithm>
#include <numeric>
#include <string>

#include "data/database.h"
#include "data/ledger.h"
#include "data/schema.h"

namespace {

// History's columns by name, quoted, in its order: the archive holds them under the same names.
std::string history_columns_sql() {
    std::string columns;
    for (const std::string_view column : find_table_schema("History").columns) {
        columns += (columns.empty() ? "\"" : ", \"");
        columns += column;
        columns += '"';
    }
    return columns;
}

bool has_table(Connection& connection, const char* name) {
    Statement statement = connection.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    statement.bind(1, std::string(name));
    return statement.step();
}

}  // namespace

LedgerRows get_history_ledger() {
    Connection connection;
    connection.execute("BEGIN");  // a read transaction: one view of both tables
    LedgerRows ledger;
    const std::string columns = history_columns_sql();
    ledger.rows = connection.prepare("SELECT " + columns + " FROM History").rows();
    ledger.places.assign(ledger.rows.size(), LedgerPlace::current);
    if (has_table(connection, "History Archive")) {
        // "Deleted" is selected last so that it can be taken off the back of the row, which leaves
        // an archived row with just the columns of a History row.
        Statement archive =
            connection.prepare("SELECT " + columns + ", \"Deleted\" FROM \"History Archive\"");
        while (archive.step()) {
            Row row = archive.row();
            const bool deleted = value_boolean(row.back());
            row.pop_back();
            ledger.rows.push_back(std::move(row));
            ledger.places.push_back(deleted ? LedgerPlace::deleted : LedgerPlace::archived);
        }
    }
    connection.execute("COMMIT");
    // The archive keeps each row's ID, so the IDs order the whole History as it was written.
    std::vector<std::size_t> order(ledger.rows.size());
    // Indexes are sorted rather than rows, so that one order serves both lists: IDs 5 and 7 from
    // History and 3 from the archive give the order 2, 0, 1.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
        // Relies on the ID being the first of History's columns in the schema.
        return value_whole_number(ledger.rows[left].front()) < value_whole_number(ledger.rows[right].front());
    });
    LedgerRows sorted;
    sorted.rows.reserve(order.size());
    sorted.places.reserve(order.size());
    for (const std::size_t index : order) {
        sorted.rows.push_back(std::move(ledger.rows[index]));
        sorted.places.push_back(ledger.places[index]);
    }
    return sorted;
}
