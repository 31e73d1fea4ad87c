#include "archive_history.h"

#include <ctime>
#include <stdexcept>
#include <string>

#include "data/schema.h"

namespace {

// When the rows leave History: one clock reading for all of them, as History itself writes it.
struct Moment {
    std::string date, time;
};

Moment now_local() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        throw std::runtime_error("The local time could not be read");
    }
    char date[16];
    char time[16];
    return {std::string(date, std::strftime(date, sizeof date, "%Y-%m-%d", &local)),
            std::string(time, std::strftime(time, sizeof time, "%H:%M:%S", &local))};
}

// The History columns by name, so the archive takes them in its own order whatever History's is.
const std::string& history_column_list() {
    static const std::string list = [] {
        std::string joined;
        for (const std::string_view column : find_table_schema("History").columns) {
            joined += (joined.empty() ? "\"" : ", \"") + std::string(column) + "\"";
        }
        return joined;
    }();
    return list;
}

std::string archive_insert(const char* deleted, const char* where) {
    return "INSERT INTO \"History Archive\" (" + history_column_list() +
           R"sql(, "Deleted", "Deleted Date", "Deleted Time") SELECT )sql" + history_column_list() + ", " +
           deleted + ", ?2, ?3 FROM History WHERE " + where;
}

}  // namespace

std::int64_t archive_older_history(Connection& connection, std::int64_t kept) {
    // The oldest row kept; every row before it goes. IDs only grow, so the ID order is the age order.
    if (kept <= 0) {
        throw std::invalid_argument("A trim keeps at least one row");
    }
    Statement boundary =
        connection.prepare("SELECT \"ID\" FROM History ORDER BY \"ID\" DESC LIMIT 1 OFFSET ?1");
    boundary.bind(1, kept - 1);
    if (!boundary.step()) {
        return 0;  // no more rows than are kept
    }
    const Value oldest_kept = boundary.column(0);
    const Moment moment = now_local();
    Statement copy = connection.prepare(archive_insert("0", "\"ID\" < ?1"));
    copy.bind(1, oldest_kept);
    copy.bind(2, moment.date);
    copy.bind(3, moment.time);
    copy.step();
    const std::int64_t moved = sqlite3_changes64(connection.handle());
    Statement remove = connection.prepare("DELETE FROM History WHERE \"ID\" < ?1");
    remove.bind(1, oldest_kept);
    remove.step();
    return moved;
}

void archive_deleted_history(Connection& connection, const std::vector<Value>& identifiers) {
    const Moment moment = now_local();
    Statement copy = connection.prepare(archive_insert("1", "\"ID\" = ?1"));
    Statement remove = connection.prepare("DELETE FROM History WHERE \"ID\" = ?1");
    copy.bind(2, moment.date);
    copy.bind(3, moment.time);
    for (const Value& identifier : identifiers) {
        copy.bind(1, identifier);
        copy.step();
        copy.reset();
        remove.bind(1, identifier);
        remove.step();
        remove.reset();
    }
}
