/*
 * Removes an item and answers with the stock it had, or with a refusal when no such row exists.
 * The stock is read inside the same transaction as the deletion, since afterwards there is no row
 * left to read it from.
 */
#include "data/database.h"
#include "data/journal.h"
#include "data/operations_admin.h"

Outcome<ItemDeleted> delete_item(std::int64_t identifier) {
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> Outcome<ItemDeleted> {
        Connection connection;
        Transaction transaction(connection);
        Statement stored = connection.prepare(R"sql(SELECT "Stock" FROM Items WHERE "ID" = ?1)sql");
        stored.bind(1, identifier);
        if (!stored.step()) {
            return Refusal::item_missing;
        }
        const ItemDeleted deleted{.stock = value_whole_number(stored.column(0))};
        // The stock has been taken out of the statement by now, so the read can be ended before
        // the row is deleted.
        stored.reset();
        delete_entry_journaled(journal_admin, "Items", Value{identifier});
        transaction.commit();
        return deleted;
    });
}
