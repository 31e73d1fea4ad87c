#include "archive_history.h"

#include <string>

#include "data/schema.h"
#include "local_moment.h"

namespace {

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
    // One clock reading for all of the rows, as History itself writes it.
    const LocalMoment moment = now_local();
    Statement copy = connection.prepare(archive_insert("0", "\"ID\" < ?1"));
    copy.bind(1, oldest_kept);
    copy.bind(2, moment.date);
    copy.bind(3, moment.time);
    copy.step();
    const std::int64_t moved = connection.changes();
    Statement remove = connection.prepare("DELETE FROM History WHERE \"ID\" < ?1");
    remove.bind(1, oldest_kept);
    remove.step();
    return moved;
}

std::vector<std::int64_t> archive_deleted_history(Connection& connection,
                                                  const std::vector<Value>& identifiers) {
    // One clock reading for all of the rows, as History itself writes it.
    const LocalMoment moment = now_local();
    Statement copy = connection.prepare(archive_insert("1", "\"ID\" = ?1"));
    Statement remove = connection.prepare("DELETE FROM History WHERE \"ID\" = ?1");
    copy.bind(2, moment.date);
    copy.bind(3, moment.time);
    std::vector<std::int64_t> moved;
    for (const Value& identifier : identifiers) {
        copy.bind(1, identifier);
        copy.step();
        copy.reset();
        remove.bind(1, identifier);
        remove.step();
        remove.reset();
        if (connection.changes() > 0) {
            moved.push_back(value_whole_number(identifier));
        }
    }
    return moved;
}
