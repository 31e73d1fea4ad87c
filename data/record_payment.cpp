#include <cmath>

#include "data/database.h"
#include "data/operations_admin.h"

Outcome<PaymentRecorded> record_payment(const std::string& username, double amount) {
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> Outcome<PaymentRecorded> {
        Connection connection;
        Transaction transaction(connection);
        Statement stored = connection.prepare(
            R"sql(SELECT "First Name", "Last Name", "Balance" FROM Users WHERE "Username" = ?1)sql");
        stored.bind(1, username);
        if (!stored.step()) {
            return Refusal::user_missing;
        }
        // The payment adds to the balance as it is stored now, read under the transaction's lock: a purchase
        // charged since the window read the balance is kept, not written over.
        const std::string user =
            value_text(stored.column(0)) + " " + value_text(stored.column(1)) + " (" + username + ")";
        PaymentRecorded recorded{.balance_old = value_amount(stored.column(2))};
        stored.reset();
        recorded.balance_new = round_to_cents(recorded.balance_old + amount);
        if (!std::isfinite(amount) || !std::isfinite(recorded.balance_new)) {
            return Refusal::not_finite;
        }
        set_value_table("Users", "Username", Value{username}, "Balance", Value{recorded.balance_new});
        recorded.history_identifier = append_history({.user = user,
                                                      .mode = "Admin",
                                                      .action = "Payment",
                                                      .description = convert_money(amount) + " added",
                                                      .total = amount,
                                                      .balance_old = recorded.balance_old,
                                                      .balance_new = recorded.balance_new});
        // After the balance write: a second payment's message is merged into one naming the balance now
        // stored.
        append_notifications(username, 1, amount);
        transaction.commit();
        return recorded;
    });
}
