/*
 * Builds one SELECT for several columns of a single row: the names pass the schema's check before
 * they enter the SQL text, and the identifier is bound.
 */
#include <stdexcept>
#include <string>

#include "data/data.h"
#include "data/database.h"
#include "data/schema.h"

Row get_values_table(std::string_view table, std::string_view column, const Value& identifier,
                     std::span<const std::string_view> properties) {
    const TableSchema& schema = find_table_schema(table);
    const std::string key(check_column_name(schema, column));
    std::string wanted;
    std::string_view separator;
    for (const std::string_view property : properties) {
        // Empty only on the first pass, so properties a and b give "a", "b" without a leading
        // comma.
        wanted += separator;
        wanted += "\"" + std::string(check_column_name(schema, property)) + "\"";
        separator = ", ";
    }
    if (wanted.empty()) {
        throw std::invalid_argument("get_values_table needs at least one column");
    }
    Connection connection;
    // Where several rows match, the storage order decides which one LIMIT 1 keeps.
    Statement statement =
        connection.prepare("SELECT " + wanted + " FROM \"" + std::string(schema.name) + "\" WHERE \"" + key +
                           "\" = ?1 ORDER BY " + storage_order(schema) + " LIMIT 1");
    statement.bind(1, identifier);
    if (!statement.step()) {
        // The key itself stays out of the message: it may be anything a caller looked up.
        throw std::runtime_error("No row of " + std::string(schema.name) + " has the requested \"" + key +
                                 "\"");
    }
    return statement.row();
}
