#include "data/database.h"
#include "data/operations_entry.h"

bool dismiss_notification(std::int64_t identifier) {
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> bool {
        Connection connection;
        Transaction transaction(connection);
        Statement remove =
            connection.prepare(R"sql(DELETE FROM Notifications WHERE "ID" = ?1 RETURNING "ID")sql");
        remove.bind(1, identifier);
        const bool removed = remove.step();
        remove.reset();
        transaction.commit();
        return removed;
    });
}
