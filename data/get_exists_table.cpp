/*
 * Asks the database whether a table holds a row whose column equals the given value, and answers
 * yes or no.
 */
#include <string>

#include "data/data.h"
#include "data/database.h"
#include "data/schema.h"

bool get_exists_table(std::string_view table, std::string_view column, const Value& value) {
    const TableSchema& schema = find_table_schema(table);
    // Table and column names cannot be bound as a value can, so both go through the schema lookups
    // before they join the SQL text.
    const std::string key(check_column_name(schema, column));
    Connection connection;
    Statement statement = connection.prepare("SELECT EXISTS (SELECT 1 FROM \"" + std::string(schema.name) +
                                             "\"" + " WHERE \"" + key + "\" = ?1)");
    statement.bind(1, value);
    statement.step();
    const Value found = statement.column(0);
    const auto* flag = std::get_if<std::int64_t>(&found);
    return flag != nullptr && *flag != 0;
}
