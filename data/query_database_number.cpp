/*
 * Runs a query and returns the first column of its first row; without a number there it throws,
 * quoting the query.
 */
#include <stdexcept>
#include <string>

#include "data/database.h"
#include "data/database_number.h"

double query_database_number(std::string_view sql) {
    Connection connection;
    Statement statement = connection.prepare(sql);
    if (!statement.step()) {
        throw std::runtime_error("The query gave no result: " + std::string(sql));
    }
    const Value value = statement.column(0);
    // Only a value held as a double passes, so a null ends in the throw below.
    if (const auto* number = std::get_if<double>(&value)) {
        return *number;
    }
    throw std::runtime_error("The query gave no number: " + std::string(sql));
}
