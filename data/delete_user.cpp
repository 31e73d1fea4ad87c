#include "data/database.h"
#include "data/journal.h"
#include "data/operations_admin.h"

Outcome<UserDeleted> delete_user(const std::string& username) {
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> Outcome<UserDeleted> {
        Connection connection;
        Transaction transaction(connection);
        Statement stored = connection.prepare(R"sql(SELECT "Balance" FROM Users WHERE "Username" = ?1)sql");
        stored.bind(1, username);
        if (!stored.step()) {
            return Refusal::user_missing;
        }
        const UserDeleted deleted{.balance = value_amount(stored.column(0))};
        stored.reset();
        // The user's notifications go with the row; the History rows that name the user stay.
        delete_entry_journaled(journal_admin, "Users", Value{username});
        transaction.commit();
        return deleted;
    });
}
