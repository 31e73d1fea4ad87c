#include <variant>

#include "journal_row.h"

namespace {

std::optional<std::string> optional_text(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    return std::nullopt;
}

}  // namespace

std::vector<JournalEntry> get_journal_since(const std::string& date, const std::string& time) {
    Connection connection;
    if (!has_journal_table(connection)) {
        return {};
    }
    // Both moments are local times written the same way, so their texts sort as the times do.
    Statement statement = connection.prepare(
        R"sql(SELECT "Who", "Action", "Subject", "Old Value", "New Value" FROM Journal
WHERE datetime(?1 || ' ' || ?2, '-1 hour') IS NULL OR "Date" || ' ' || "Time" >= datetime(?1 || ' ' || ?2, '-1 hour')
ORDER BY "ID")sql");
    statement.bind(1, date);
    statement.bind(2, time);
    std::vector<JournalEntry> entries;
    while (statement.step()) {
        entries.push_back({.who = value_text(statement.column(0)),
                           .action = value_text(statement.column(1)),
                           .subject = value_text(statement.column(2)),
                           .value_old = optional_text(statement.column(3)),
                           .value_new = optional_text(statement.column(4))});
    }
    return entries;
}
