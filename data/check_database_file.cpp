#include <algorithm>
#include <exception>
#include <string>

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
    try {
        check_settings_file();
        check_database_schema(true);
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
    for (const TableSchema& table : database_tables) {
        const bool counted = std::any_of(check.row_counts.begin(), check.row_counts.end(),
                                         [&](const auto& count) { return count.first == table.name; });
        if (!counted && !table.in_every_copy) {
            check.not_yet_made.emplace_back(table.name);
        }
    }
    return check;
}
