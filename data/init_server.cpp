/*
 * Sets up the program's tables in a server database that has none of them, and returns the
 * server's description. The address is checked and chosen first, because the connection is opened
 * without being given one. The search, the tables and the version row then share one transaction.
 */
#include <stdexcept>
#include <string>

#include "data/books_server.h"
#include "data/schema.h"
#include "server_connection.h"

ServerInitialized init_server(const std::string& url) {
    check_database_url(url, "The connection string");
    choose_books_server(url);
    Connection connection;
    ServerInitialized made{.server = server_connection::describe_server(connection.server_handle())};
    Transaction transaction(connection);
    // Whatever the database holds of the program's already, made by hand or by another counter's start,
    // stays as it is: nothing is made beside it.
    std::string found;
    Statement present = connection.prepare(
        "SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = current_schema() AND tablename = ?1");
    // Adds each name found to one quoted list for the error: Items and then Users give "Items",
    // "Users".
    const auto look_for = [&](std::string_view name) {
        present.bind(1, std::string(name));
        if (present.step()) {
            found += (found.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        }
        // The one prepared statement serves every name, so it is reset before the next bind.
        present.reset();
    };
    for (const TableSchema& table : database_tables) {
        look_for(table.name);
    }
    look_for("Schema Version");
    if (!found.empty()) {
        throw std::runtime_error(
            "The database on the server (" + made.server + ") already holds " + found +
            "; the program's tables are made only in a database that holds none of them");
    }
    for (const TableSchema& table : database_tables) {
        connection.execute(std::string(table.server_definition).c_str());
    }
    connection.execute(std::string(server_version_table).c_str());
    Statement version =
        connection.prepare(R"sql(INSERT INTO "Schema Version" ("ID", "Version") VALUES (1, ?1))sql");
    // The row records which schema version these tables follow.
    version.bind(1, schema_version);
    version.step();
    transaction.commit();
    return made;
}
