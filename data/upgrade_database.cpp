#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>

#include "backup_copies.h"
#include "data/schema.h"

namespace {

bool holds_table(std::span<const TableSchema> tables, std::string_view name) {
    return std::any_of(tables.begin(), tables.end(),
                       [&](const TableSchema& table) { return table.name == name; });
}

}  // namespace

void upgrade_database(Connection& connection, std::int64_t version, std::span<const SchemaVersion> versions) {
    const auto newest = static_cast<std::int64_t>(versions.size()) - 1;
    if (version < 0 || version >= newest) {
        return;
    }
    const std::vector<TableSchema> checked = get_version_tables(version, versions);
    check_database_schema(connection, checked, true);
    // What the database lacks of its own version first, so that the copy holds every table a copy must.
    create_tables(connection,
                  get_missing_tables(connection, versions[static_cast<std::size_t>(version)].tables));
    {
        // The copy is of the database as the program before this one kept it: the one to put back for a
        // return to that program, whatever copy before a change this hour holds already.
        using namespace backup_copies;
        const auto now = std::chrono::system_clock::now();
        const std::scoped_lock folder_held(folder_mutex());
        make_timed_copy(backups_folder(), now);
        keep_retained_copies(now, {}, CopyCheck::headers_only);
    }
    for (std::int64_t step = version + 1; step <= newest; ++step) {
        const SchemaVersion& before = versions[static_cast<std::size_t>(step - 1)];
        const SchemaVersion& after = versions[static_cast<std::size_t>(step)];
        Transaction transaction(connection);
        // A database from before the versions may hold the new tables already, as checked above: they are
        // left as they are.
        for (const TableSchema& table : after.tables) {
            if (!holds_table(before.tables, table.name)) {
                connection.execute(std::string(table.definition).c_str());
            }
        }
        for (const std::string_view statement : after.columns_added) {
            connection.execute(std::string(statement).c_str());
        }
        for (const IndexSchema& index : after.indexes_added) {
            connection.execute(std::string(index.definition).c_str());
        }
        connection.execute(("PRAGMA user_version = " + std::to_string(step)).c_str());
        transaction.commit();
    }
}
