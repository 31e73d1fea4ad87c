/*
 * Writes and reads the Journal table. An entry is stamped with the local date and time and stored
 * on the caller's connection, or on one opened just for it. Reading gives the rows with the
 * highest ID first, or no rows when the table does not exist.
 */
#include "data/schema.h"
#include "journal_row.h"
#include "local_moment.h"

namespace {

Value optional_text(const std::optional<std::string>& text) {
    // An absent text becomes an empty Value, while a text that is present but empty stays a
    // string, so the two remain distinct.
    return text ? Value{*text} : Value{};
}

}  // namespace

std::int64_t append_journal(const JournalEntry& entry) {
    Connection connection;
    return append_journal(connection, entry);
}

std::int64_t append_journal(Connection& connection, const JournalEntry& entry) {
    const LocalMoment moment = now_local();
    Statement statement = connection.prepare(
        R"sql(INSERT INTO Journal ("Date", "Time", "Who", "Action", "Subject", "Old Value", "New Value")
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) RETURNING "ID")sql");
    statement.bind(1, moment.date);
    statement.bind(2, moment.time);
    statement.bind(3, entry.who);
    statement.bind(4, entry.action);
    statement.bind(5, entry.subject);
    statement.bind(6, optional_text(entry.value_old));
    statement.bind(7, optional_text(entry.value_new));
    statement.step();
    return value_whole_number(statement.column(0));
}

bool has_journal_table(Connection& connection) {
    return books_hold_table(connection, "Journal");
}

Rows get_data_journal() {
    Connection connection;
    // Preparing the select would fail without the table, so this check has to come first.
    if (!has_journal_table(connection)) {
        return {};
    }
    Statement statement = connection.prepare(
        R"sql(SELECT "ID", "Date", "Time", "Who", "Action", "Subject", "Old Value", "New Value"
FROM Journal ORDER BY "ID" DESC)sql");
    return statement.rows();
}
