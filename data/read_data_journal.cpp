/*
 * Hands the journal to a callback row by row, newest first, without collecting it. A database that
 * has no journal table yet gives no calls at all.
 */
#include <array>

#include "data/schema.h"
#include "journal_row.h"
#include "read_transaction.h"

void read_data_journal(const std::function<void(std::span<const ValueView> entry)>& each) {
    constexpr std::size_t width = schema_detail::journal_columns.size();
    Connection connection;
    const ReadTransaction transaction(connection);  // the check and the read see one database
    if (!has_journal_table(connection)) {
        return;
    }
    Statement statement = connection.prepare(
        R"sql(SELECT "ID", "Date", "Time", "Who", "Action", "Subject", "Old Value", "New Value", "Counter"
FROM Journal ORDER BY "ID" DESC)sql");
    std::array<ValueView, width> entry;
    while (statement.step()) {
        for (std::size_t column = 0; column < width; ++column) {
            entry[column] = statement.column_view(static_cast<int>(column));
        }
        // The one array is refilled for each row, so the callback must copy whatever it keeps.
        each(entry);
    }
}
