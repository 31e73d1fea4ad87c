#include <exception>
#include <string>

#include "data/database.h"
#include "data/ledger.h"
#include "data/schema.h"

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
        check_storage();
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
