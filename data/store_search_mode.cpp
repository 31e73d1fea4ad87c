/*
 * Saves a user's search mode, finding out from the UPDATE itself whether the user exists.
 */
#include "data/database.h"
#include "data/operations_entry.h"

Outcome<SearchModeStored> store_search_mode(const std::string& username, const std::string& search_mode) {
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> Outcome<SearchModeStored> {
        Connection connection;
        Transaction transaction(connection);
        // RETURNING gives back a row for each one updated, so a first step without a row means
        // that no username matched.
        Statement store = connection.prepare(
            R"sql(UPDATE Users SET "Search Mode" = ?1 WHERE "Username" = ?2 RETURNING 1)sql");
        store.bind(1, search_mode);
        store.bind(2, username);
        if (!store.step()) {
            return Refusal::user_missing;  // nothing written
        }
        store.reset();
        transaction.commit();
        return SearchModeStored{};
    });
}
