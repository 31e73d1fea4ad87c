#include <optional>
#include <string>

#include "data/data.h"
#include "data/database.h"
#include "data/schema.h"
#include "purchase_parties.h"

void set_value_table(std::string_view table, std::string_view column, const Value& identifier,
                     std::string_view property, const Value& value) {
    const TableSchema& schema = find_table_schema(table);
    const std::string key(check_column_name(schema, column));
    const std::string changed(check_column_name(schema, property));
    Connection connection;
    Statement statement = connection.prepare("UPDATE \"" + std::string(schema.name) + "\" SET \"" + changed +
                                             "\" = ?1 WHERE \"" + key + "\" = ?2");
    statement.bind(1, value);
    statement.bind(2, identifier);
    if (changed != purchase_party_column(schema)) {
        // One statement in autocommit mode: exactly one commit.
        statement.step();
        return;
    }
    // A new username or item ID: the purchases follow it in the same transaction, or neither changes (as
    // when the ID is taken already).
    Transaction transaction(connection);
    carry_over_to_purchases(connection, schema, key, identifier, value);
    statement.step();
    transaction.commit();
}
