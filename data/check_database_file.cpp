#include <exception>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/ledger.h"
#include "data/schema.h"
#include "data/settings_file.h"

DatabaseCheck check_database_file() {
    DatabaseCheck check;
    Connection connection;
    Statement integrity = connection.prepare("PRAGMA integrity_check");
    while (integrity.step()) {
        const std::string verdict = value_text(integrity.column(0));
        if (verdict != "ok") {
            check.faults.push_back("integrity check: " + verdict);
        }
    }
    check.version = get_schema_version(connection);
    check.program_version = schema_version;
    const bool known = check.version >= 0 && check.version <= schema_version;
    if (!known) {
        check.faults.emplace_back(SchemaVersionError(check.version, schema_version).what());
    }
    // The tables as the database's own version lays them out, and those of later versions that it holds
    // already as their versions do: what the next start checks before it upgrades.
    const std::vector<TableSchema> layouts =
        known ? get_version_tables(check.version) : std::vector<TableSchema>{};
    // Each table that every copy holds and this one lacks is a fault of its own; a later one is made at the
    // next start.
    for (const TableSchema* table : get_missing_tables(connection, layouts)) {
        if (table->in_every_copy) {
            check.faults.push_back(database_path() + ": the table \"" + std::string(table->name) +
                                   "\" is missing");
        } else {
            check.not_yet_made.emplace_back(table->name);
        }
    }
    try {
        check_settings_file();
        check_database_schema(connection, layouts, true);
    } catch (const std::exception& failure) {
        check.faults.emplace_back(failure.what());
    }
    Statement tables = connection.prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY name");
    while (tables.step()) {
        const std::string name = value_text(tables.column(0));
        std::string quoted = "\"";
        for (const char character : name) {
            quoted += character;
            if (character == '"') {
                quoted += '"';
            }
        }
        quoted += '"';
        Statement count = connection.prepare("SELECT count(*) FROM " + quoted);
        count.step();
        check.row_counts.emplace_back(name, value_whole_number(count.column(0)));
    }
    return check;
}
