/*
 * Reads a whole table in its stored order. The lookup comes first, so an unknown name throws
 * before a connection is made or SQL is built.
 */
#include <string>

#include "data/data.h"
#include "data/database.h"
#include "data/schema.h"

Rows get_data_table(std::string_view table) {
    const TableSchema& schema = find_table_schema(table);
    Connection connection;
    Statement statement = connection.prepare("SELECT * FROM \"" + std::string(schema.name) + "\" ORDER BY " +
                                             storage_order(schema));
    return statement.rows();
}
