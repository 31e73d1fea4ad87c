/*
 * Stores one History row stamped with the local date and time and returns the ID the database gave
 * it. Optional fields pass through one helper that turns an absent value into an empty Value, so a
 * single insert statement serves whatever the entry leaves out.
 */
#include <ctime>
#include <stdexcept>

#include "data/data.h"
#include "data/database.h"

namespace {

template <typename Type>
Value optional_value(const std::optional<Type>& value) {
    if (!value) {
        return std::monostate{};
    }
    return *value;
}

std::string format_local_time(const std::tm& moment, const char* format) {
    // Both formats used here fit: the longer result, such as 2024-01-31, takes 10 characters and a
    // closing zero. strftime returns 0 when the text does not fit, which would give an empty
    // string.
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, format, &moment);
    return std::string(text, length);
}

}  // namespace

std::int64_t append_history(const HistoryEntry& entry) {
    // Date and time come from one clock reading, so a row written at midnight cannot mix two days.
    const std::time_t now = std::time(nullptr);
    std::tm moment{};
    if (localtime_r(&now, &moment) == nullptr) {
        throw std::runtime_error("The local time could not be read");
    }
    Connection connection;
    Statement statement = connection.prepare(
        R"sql(INSERT INTO History ("Date", "Time", "User", "Mode", "Action", "Description", "Total",
"Old Balance", "New Balance", "Old Stock", "New Stock", "Profit") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)
RETURNING "ID")sql");
    statement.bind(1, format_local_time(moment, "%Y-%m-%d"));
    statement.bind(2, format_local_time(moment, "%H:%M:%S"));
    statement.bind(3, optional_value(entry.user));
    statement.bind(4, optional_value(entry.mode));
    statement.bind(5, optional_value(entry.action));
    statement.bind(6, optional_value(entry.description));
    statement.bind(7, optional_value(entry.total));
    statement.bind(8, optional_value(entry.balance_old));
    statement.bind(9, optional_value(entry.balance_new));
    statement.bind(10, optional_value(entry.stock_old));
    statement.bind(11, optional_value(entry.stock_new));
    statement.bind(12, optional_value(entry.profit));
    // This step runs the insert, and RETURNING makes it yield a row holding the new ID, so the
    // column is read only after it.
    statement.step();
    return value_whole_number(statement.column(0));
}
