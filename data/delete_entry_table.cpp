#include <optional>
#include <string>

#include "data/data.h"
#include "data/database.h"
#include "data/schema.h"
#include "purchase_parties.h"

void delete_entry_table(std::string_view table, std::string_view column, const Value& identifier) {
    const TableSchema& schema = find_table_schema(table);
    const std::string key(check_column_name(schema, column));
    Connection connection;
    // Only deletions enforce foreign keys, so that removing a user takes the user's notifications along.
    // The pragma is set before the transaction: inside one it would change nothing. The connection is kept
    // for the next calls, which write without them, however this one ends.
    // The server enforces them always.
    const bool on_file = books_form() == BooksForm::file;
    if (on_file) {
        connection.execute("PRAGMA foreign_keys = ON");
    }
    struct ForeignKeysOff {
        Connection& connection;
        bool on_file;
        ~ForeignKeysOff() {
            if (on_file && !connection.joined()) {
                connection.execute_quietly("PRAGMA foreign_keys = OFF");
            }
        }
    } const foreign_keys_off{connection, on_file};
    // A deleted user's or item's purchases no longer name it, in the same transaction, so that a user
    // registered again under the name, or an item given the ID, is never taken for it.
    std::optional<Transaction> transaction;
    if (!purchase_party_column(schema).empty()) {
        transaction.emplace(connection);
        carry_over_to_purchases(connection, schema, key, identifier, Value{});
    }
    Statement statement =
        connection.prepare("DELETE FROM \"" + std::string(schema.name) + "\" WHERE \"" + key + "\" = ?1");
    statement.bind(1, identifier);
    statement.step();
    if (connection.joined() && schema.name == "Users" && key == "Username") {
        // Inside a transaction the pragma changes nothing, so the cascade is done by hand.
        Statement notifications =
            connection.prepare(R"sql(DELETE FROM Notifications WHERE "Username" = ?1)sql");
        notifications.bind(1, identifier);
        notifications.step();
    }
    if (transaction) {
        transaction->commit();
    }
}
