/*
 * Sets an item's stock to what was counted on the shelf and records the difference and its value
 * at cost. Reading the stock, updating it, adding the Stock Counts row and writing the journal
 * share one transaction, so they are kept or dropped together. The lambda may run more than once,
 * so everything it works out is made anew inside it.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include "data/database.h"
#include "data/journal.h"
#include "data/operations_stock.h"
#include "journal_row.h"
#include "local_moment.h"

Outcome<StockCounted> count_stock(std::int64_t identifier, std::int64_t counted) {
    if (counted < 0) {
        throw std::invalid_argument("A shelf holds no fewer than none of an item, not " +
                                    std::to_string(counted));
    }
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> Outcome<StockCounted> {
        Connection connection;
        Transaction transaction(connection);
        // The difference is against the stock as stored now, under the transaction's lock: a purchase made
        // since the window read the stock is no loss.
        Statement stored = connection.prepare(
            R"sql(SELECT "Name", "Stock", "Price", "Profit" FROM Items WHERE "ID" = ?1)sql");
        stored.bind(1, identifier);
        if (!stored.step()) {
            // Leaving without a commit lets the Transaction's destructor roll back; the refusal
            // below does the same.
            return Refusal::item_missing;
        }
        StockCounted done{.item_name = value_text(stored.column(0)),
                          .expected = value_whole_number(stored.column(1)),
                          .counted = counted};
        // Cost is the price less the profit: 5.00 with a profit of 1.50 costs 3.50.
        const double cost = round_to_cents(value_amount(stored.column(2)) - value_amount(stored.column(3)));
        stored.reset();
        // In doubles: a difference of two whole numbers of any size is no overflow there.
        const double difference = static_cast<double>(counted) - static_cast<double>(done.expected);
        // Negative for a loss: 7 counted where 10 were expected, at 3.50 each, gives -10.50.
        done.value = round_to_cents(difference * cost);
        // Checked before the first write, since bind throws on a number that is not finite.
        if (!std::isfinite(done.value)) {
            return Refusal::not_finite;
        }
        Statement update = connection.prepare(R"sql(UPDATE Items SET "Stock" = ?1 WHERE "ID" = ?2)sql");
        update.bind(1, counted);
        update.bind(2, identifier);
        update.step();
        const LocalMoment moment = now_local();
        Statement record = connection.prepare(
            R"sql(INSERT INTO "Stock Counts" ("Item ID", "Date", "Time", "Expected", "Counted", "Value")
    VALUES (?1, ?2, ?3, ?4, ?5, ?6) RETURNING "ID")sql");
        record.bind(1, identifier);
        record.bind(2, moment.date);
        record.bind(3, moment.time);
        record.bind(4, done.expected);
        record.bind(5, counted);
        record.bind(6, done.value);
        record.step();
        done.count_identifier = value_whole_number(record.column(0));
        record.reset();
        append_journal(connection, {.who = journal_admin,
                                    .action = "Stock Counted",
                                    .subject = done.item_name + " (ID " + std::to_string(identifier) + ")",
                                    .value_old = std::to_string(done.expected),
                                    .value_new = std::to_string(done.counted)});
        transaction.commit();
        return done;
    });
}
