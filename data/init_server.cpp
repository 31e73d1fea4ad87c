#include <stdexcept>
#include <string>

#include "data/books_server.h"
#include "data/schema.h"
#include "server_connection.h"

namespace {

bool holds_table(Connection& connection, std::string_view name) {
    Statement present = connection.prepare(
        "SELECT 1 FROM pg_catalog.pg_tables WHERE schemaname = current_schema() AND tablename = ?1");
    present.bind(1, std::string(name));
    const bool found = present.step();
    present.reset();
    return found;
}

void write_version(Connection& connection) {
    Statement version =
        connection.prepare(R"sql(UPDATE "Schema Version" SET "Version" = ?1 WHERE "ID" = 1)sql");
    version.bind(1, schema_version);
    version.step();
}

// Each version's server steps in turn, from the one after the books' own; the shared settings begin as
// this computer's where the steps made their table. The result is checked as a start checks it before it
// is committed, so that books a counter would refuse are never left behind.
void upgrade_server(Connection& connection, std::int64_t version, const std::string& server) {
    if (version < first_server_version) {
        throw SchemaError("The books on the server (" + server + ") say version " + std::to_string(version) +
                          ", yet books on a server begin at version " + std::to_string(first_server_version));
    }
    const bool had_settings = holds_table(connection, "Settings");
    for (std::int64_t step = version + 1; step <= schema_version; ++step) {
        for (const std::string_view statement :
             schema_versions[static_cast<std::size_t>(step)].server_steps) {
            connection.execute(std::string(statement).c_str());
        }
    }
    if (!had_settings && holds_table(connection, "Settings")) {
        write_shared_settings(connection, seeded_shared_settings());
    }
    write_version(connection);
    check_server_schema(connection);
}

}  // namespace

ServerInitialized init_server(const std::string& url) {
    check_database_url(url, "The connection string");
    choose_books_server(url);
    Connection connection;
    ServerInitialized made{.server = server_connection::describe_server(connection.server_handle())};
    Transaction transaction(connection);
    if (holds_table(connection, "Schema Version")) {
        // Books of an older program are brought up to this one's; those of this one or a newer one stay.
        const std::int64_t version = get_schema_version(connection);
        if (version > schema_version || version < 0) {
            throw SchemaVersionError(version, schema_version);
        }
        if (version < schema_version) {
            upgrade_server(connection, version, made.server);
            transaction.commit();
            made.upgraded_from = version;
            return made;
        }
    }
    // Whatever the database holds of the program's already, made by hand or by another counter's start,
    // stays as it is: nothing is made beside it.
    std::string found;
    const auto look_for = [&](std::string_view name) {
        if (holds_table(connection, name)) {
            found += (found.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        }
    };
    for (const TableSchema& table : database_tables) {
        look_for(table.name);
    }
    look_for("Schema Version");
    look_for("Settings");
    if (!found.empty()) {
        throw std::runtime_error(
            "The database on the server (" + made.server + ") already holds " + found +
            "; the program's tables are made only in a database that holds none of them");
    }
    for (const TableSchema& table : database_tables) {
        connection.execute(std::string(table.server_definition).c_str());
    }
    for (const IndexSchema& index : database_indexes) {
        connection.execute(std::string(index.definition).c_str());
    }
    connection.execute(std::string(server_version_table).c_str());
    connection.execute(std::string(server_settings_table).c_str());
    Statement version =
        connection.prepare(R"sql(INSERT INTO "Schema Version" ("ID", "Version") VALUES (1, ?1))sql");
    version.bind(1, schema_version);
    version.step();
    write_shared_settings(connection, seeded_shared_settings());
    transaction.commit();
    return made;
}
