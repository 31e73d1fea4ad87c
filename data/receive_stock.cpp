#include <limits>
#include <stdexcept>
#include <string>

#include "data/database.h"
#include "data/journal.h"
#include "data/operations_stock.h"
#include "journal_row.h"

Outcome<StockReceived> receive_stock(std::int64_t identifier, std::int64_t quantity) {
    if (quantity < 1) {
        throw std::invalid_argument("A delivery brings at least one of the item, not " +
                                    std::to_string(quantity));
    }
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> Outcome<StockReceived> {
        Connection connection;
        Transaction transaction(connection);
        // The stock as stored under the transaction's lock: a purchase made since the window read it is kept.
        Statement stored = connection.prepare(R"sql(SELECT "Name", "Stock" FROM Items WHERE "ID" = ?1)sql");
        stored.bind(1, identifier);
        if (!stored.step()) {
            return Refusal::item_missing;
        }
        StockReceived received{.item_name = value_text(stored.column(0)),
                               .stock_old = value_whole_number(stored.column(1))};
        stored.reset();
        // SQLite would turn a sum past the largest whole number into a real, which the column refuses.
        if (received.stock_old > std::numeric_limits<std::int64_t>::max() - quantity) {
            return Refusal::not_finite;
        }
        received.stock_new = received.stock_old + quantity;
        Statement update = connection.prepare(R"sql(UPDATE Items SET "Stock" = ?1 WHERE "ID" = ?2)sql");
        update.bind(1, received.stock_new);
        update.bind(2, identifier);
        update.step();
        append_journal(connection,
                       {.who = journal_admin,
                        .action = "Stock Received",
                        .subject = received.item_name + " (ID " + std::to_string(identifier) + ")",
                        .value_old = std::to_string(received.stock_old),
                        .value_new = std::to_string(received.stock_new)});
        transaction.commit();
        return received;
    });
}
