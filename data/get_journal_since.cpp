#include <ctime>
#include <iomanip>
#include <sstream>
#include <variant>

#include "journal_row.h"

namespace {

std::optional<std::string> optional_text(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    return std::nullopt;
}

// An hour before the local moment, written as the journal writes its moments, as SQLite's datetime(...,
// '-1 hour') gives it for the file; none for a moment that is not one, which takes the whole journal.
std::optional<std::string> hour_before(const std::string& date, const std::string& time) {
    std::tm moment{};
    std::istringstream text(date + " " + time);
    text >> std::get_time(&moment, "%Y-%m-%d %H:%M:%S");
    if (text.fail() || text.peek() != std::char_traits<char>::eof()) {
        return std::nullopt;
    }
    // Counted as a clock without summer time, as SQLite counts it.
    const std::time_t counted = timegm(&moment) - 3600;
    std::tm earlier{};
    gmtime_r(&counted, &earlier);
    char written[32];
    const std::size_t length = std::strftime(written, sizeof written, "%Y-%m-%d %H:%M:%S", &earlier);
    return std::string(written, length);
}

Statement select_since(Connection& connection, const std::string& date, const std::string& time) {
    if (books_form() == BooksForm::file) {
        Statement statement = connection.prepare(
            R"sql(SELECT "Who", "Action", "Subject", "Old Value", "New Value" FROM Journal
WHERE datetime(?1 || ' ' || ?2, '-1 hour') IS NULL OR "Date" || ' ' || "Time" >= datetime(?1 || ' ' || ?2, '-1 hour')
ORDER BY "ID")sql");
        statement.bind(1, date);
        statement.bind(2, time);
        return statement;
    }
    const std::optional<std::string> since = hour_before(date, time);
    if (!since) {
        return connection.prepare(
            R"sql(SELECT "Who", "Action", "Subject", "Old Value", "New Value" FROM Journal ORDER BY "ID")sql");
    }
    Statement statement = connection.prepare(
        R"sql(SELECT "Who", "Action", "Subject", "Old Value", "New Value" FROM Journal
WHERE "Date" || ' ' || "Time" >= ?1 ORDER BY "ID")sql");
    statement.bind(1, *since);
    return statement;
}

}  // namespace

std::vector<JournalEntry> get_journal_since(const std::string& date, const std::string& time) {
    Connection connection;
    if (!has_journal_table(connection)) {
        return {};
    }
    // Both moments are local times written the same way, so their texts sort as the times do.
    Statement statement = select_since(connection, date, time);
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
