/*
 * Reads the schema version of the books, from a table row on a server and from SQLite's
 * user_version in a file.
 */
#include "data/schema.h"

std::int64_t get_schema_version(Connection& connection) {
    if (books_form() == BooksForm::server) {
        Statement version =
            connection.prepare(R"sql(SELECT "Version" FROM "Schema Version" WHERE "ID" = 1)sql");
        if (!version.step()) {
            throw SchemaError("The books' server keeps no version of its books");
        }
        return value_whole_number(version.column(0));
    }
    // SQLite answers 0 here for a file whose version was never set.
    Statement version = connection.prepare("PRAGMA user_version");
    version.step();
    return value_whole_number(version.column(0));
}
