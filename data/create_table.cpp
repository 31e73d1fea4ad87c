#include <string>

#include "data/database.h"
#include "data/schema.h"

void create_table(std::string_view table) {
    const TableSchema& schema = find_table_schema(table);
    Connection connection(Connection::Open::create);
    // Takes effect only before a new database's first table: such a file can then give the pages of
    // trimmed rows back (PRAGMA incremental_vacuum). A database that holds tables keeps its mode.
    connection.execute("PRAGMA auto_vacuum = INCREMENTAL");
    connection.execute(std::string(schema.definition).c_str());
}
