/*
 * Enters a titled amount in the history as an admin event, with the amount as its profit, and
 * hands back the identifier that append_history returned.
 */
#include <cmath>

#include "data/database.h"
#include "data/operations_entry.h"

Outcome<EventRecorded> record_event(const std::string& title, double amount) {
    // NaN and the infinities are refused before a connection is opened; zero and negative amounts
    // pass.
    if (!std::isfinite(amount)) {
        return Refusal::not_finite;
    }
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> Outcome<EventRecorded> {
        Connection connection;
        Transaction transaction(connection);
        const std::int64_t row =
            append_history({.mode = "Admin", .action = "Event", .description = title, .profit = amount});
        transaction.commit();
        return EventRecorded{.history_identifier = row};
    });
}
