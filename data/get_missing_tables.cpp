/*
 * Compares the table names in the database's own catalogue with a list of table schemas and
 * returns the schemas that have no table, in the order of the list. Without a list it checks
 * database_tables.
 */
#include <algorithm>
#include <string>

#include "data/schema.h"

std::vector<const TableSchema*> get_missing_tables(Connection& connection) {
    return get_missing_tables(connection, database_tables);
}

std::vector<const TableSchema*> get_missing_tables(Connection& connection,
                                                   std::span<const TableSchema> tables) {
    Statement names = connection.prepare(
        books_form() == BooksForm::server
            ? "SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = current_schema()"
            : "SELECT name FROM sqlite_master WHERE type = 'table'");
    std::vector<std::string> present;
    while (names.step()) {
        present.push_back(value_text(names.column(0)));
    }
    std::vector<const TableSchema*> missing;
    for (const TableSchema& table : tables) {
        if (std::find(present.begin(), present.end(), table.name) == present.end()) {
            // The pointer leads into the caller's span, so the schemas behind it must outlive the
            // result.
            missing.push_back(&table);
        }
    }
    return missing;
}
