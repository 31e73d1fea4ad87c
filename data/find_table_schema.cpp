/*
 * Finds a table's schema by its exact name, and throws std::invalid_argument for a name not in
 * database_tables.
 */
#include <stdexcept>
#include <string>

#include "data/schema.h"

const TableSchema& find_table_schema(std::string_view table) {
    for (const TableSchema& schema : database_tables) {
        if (schema.name == table) {
            return schema;
        }
    }
    throw std::invalid_argument("Unknown table: \"" + std::string(table) + "\"");
}
