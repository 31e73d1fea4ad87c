#include <array>
#include <string>

#include "data/database.h"
#include "data/ledger.h"
#include "data/schema.h"
#include "read_transaction.h"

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
    return books_hold_table(connection, name);
}

// Newest first by the key, so the rows come in the order they are written out and none waits for a sort:
// each table is read backwards along its key and the two are merged as they go. The archive keeps each
// row's ID, so the IDs order the whole History as it was written; a row of both (never written so) would
// come from the archive first. The last column is where the row stands.
std::string ledger_sql(bool with_archive) {
    const std::string columns = history_columns_sql();
    std::string sql = "SELECT " + columns + ", " + std::to_string(static_cast<int>(LedgerPlace::current)) +
                      " AS \"Place\" FROM History";
    if (with_archive) {
        sql += " UNION ALL SELECT " + columns + ", CASE WHEN \"Deleted\" = 1 THEN " +
               std::to_string(static_cast<int>(LedgerPlace::deleted)) + " ELSE " +
               std::to_string(static_cast<int>(LedgerPlace::archived)) + " END FROM \"History Archive\"";
        return sql + " ORDER BY 1 DESC, \"Place\" DESC";
    }
    return sql + " ORDER BY \"ID\" DESC";
}

LedgerPlace place_of(const ValueView& value) {
    const auto* place = std::get_if<std::int64_t>(&value);
    return place != nullptr ? static_cast<LedgerPlace>(*place) : LedgerPlace::current;
}

}  // namespace

void read_history_ledger(LedgerReach reach,
                         const std::function<void(std::span<const ValueView> row, LedgerPlace place)>& each) {
    constexpr std::size_t width = schema_detail::history_columns.size();
    Connection connection;
    const ReadTransaction transaction(connection);
    const bool with_archive = reach == LedgerReach::with_archive && has_table(connection, "History Archive");
    Statement statement = connection.prepare(ledger_sql(with_archive));
    std::array<ValueView, width> row;
    while (statement.step()) {
        for (std::size_t column = 0; column < width; ++column) {
            row[column] = statement.column_view(static_cast<int>(column));
        }
        each(row, place_of(statement.column_view(static_cast<int>(width))));
    }
}
