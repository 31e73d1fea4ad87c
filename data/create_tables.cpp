#include <string>

#include "data/schema.h"

void create_tables(Connection& connection, const std::vector<const TableSchema*>& tables) {
    if (tables.empty()) {
        return;
    }
    if (books_form() == BooksForm::server) {
        // A server's books are made whole by --init-server; a table missing since is made as it lays it out.
        Transaction transaction(connection);
        for (const TableSchema* table : tables) {
            connection.execute(std::string(table->server_definition).c_str());
        }
        transaction.commit();
        return;
    }
    bool brand_new = false;
    {
        Statement any = connection.prepare("SELECT NOT EXISTS (SELECT 1 FROM sqlite_master)");
        any.step();
        brand_new = any.column(0) == Value{std::int64_t{1}};
    }
    if (brand_new) {
        // Takes effect only before the first table; a database that holds tables keeps its mode.
        connection.execute("PRAGMA auto_vacuum = INCREMENTAL");
    }
    Transaction transaction(connection);
    for (const TableSchema* table : tables) {
        connection.execute(std::string(table->definition).c_str());
    }
    if (brand_new) {
        // Made at the newest version at once: a new database never goes through the upgrade steps.
        connection.execute(("PRAGMA user_version = " + std::to_string(schema_version)).c_str());
    }
    transaction.commit();
}
