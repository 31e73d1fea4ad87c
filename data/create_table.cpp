#include <string>

#include "data/database.h"
#include "data/schema.h"

void create_table(std::string_view table) {
    const TableSchema& schema = find_table_schema(table);
    Connection connection(Connection::Open::create);
    connection.execute(std::string(schema.definition).c_str());
}
