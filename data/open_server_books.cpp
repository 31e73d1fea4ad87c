/*
 * Hands out a connection to the server's books only once two things hold: the version table is in
 * the current schema, and the version it records equals schema_version. The table is looked for
 * first, so that a database without books gets a message telling how to make them. A mismatch
 * leaves as an exception, so a caller never has to check the version again.
 */
#include <string>

#include "data/books_server.h"
#include "data/schema.h"
#include "server_connection.h"

Connection open_server_books() {
    Connection connection;
    Statement holds = connection.prepare(
        "SELECT 1 FROM pg_catalog.pg_tables WHERE schemaname = current_schema() AND tablename = 'Schema "
        "Version'");
    if (!holds.step()) {
        throw SchemaError("The database on the server (" +
                          server_connection::describe_server(connection.server_handle()) +
                          ") holds no books of this program: make them once with tuckbook --init-server URL");
    }
    const std::int64_t version = get_schema_version(connection);
    // A version outside 0 to schema_version is refused here and a lower one below, so only an
    // equal one reaches the return.
    if (version < 0 || version > schema_version) {
        throw SchemaVersionError(version, schema_version);
    }
    if (version < schema_version) {
        // Every server's books were made at the newest version so far: an older one was changed by hand.
        throw SchemaError("The books on the server (" +
                          server_connection::describe_server(connection.server_handle()) + ") say version " +
                          std::to_string(version) + ", yet books on a server begin at version " +
                          std::to_string(schema_version));
    }
    return connection;
}
