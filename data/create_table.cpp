/*
 * Creates the one named table if it is missing, and otherwise leaves the books as they are.
 */
#include "data/schema.h"

void create_table(std::string_view table) {
    const TableSchema& schema = find_table_schema(table);
    Connection connection(Connection::Open::create);
    for (const TableSchema* missing : get_missing_tables(connection)) {
        if (missing == &schema) {
            create_tables(connection, {missing});
        }
    }
}
