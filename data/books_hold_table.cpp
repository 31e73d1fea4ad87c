/*
 * Looks the name up in the catalogue of the form in use, on a server only within the current
 * schema; a row means yes.
 */
#include <string>

#include "data/schema.h"

bool books_hold_table(Connection& connection, std::string_view name) {
    Statement statement = connection.prepare(
        books_form() == BooksForm::server
            ? "SELECT 1 FROM pg_catalog.pg_tables WHERE schemaname = current_schema() AND tablename = ?1"
            : "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    statement.bind(1, std::string(name));
    return statement.step();
}
