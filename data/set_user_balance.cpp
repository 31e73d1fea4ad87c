#include <cmath>

#include "data/database.h"
#include "data/journal.h"
#include "data/operations_admin.h"

Outcome<BalanceSet> set_user_balance(const std::string& username, double balance) {
    if (!std::isfinite(balance)) {
        return Refusal::not_finite;
    }
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> Outcome<BalanceSet> {
        Connection connection;
        Transaction transaction(connection);
        Statement stored = connection.prepare(R"sql(SELECT "Balance" FROM Users WHERE "Username" = ?1)sql");
        stored.bind(1, username);
        if (!stored.step()) {
            return Refusal::user_missing;
        }
        const BalanceSet set{.balance_old = value_amount(stored.column(0)), .balance_new = balance};
        stored.reset();
        // The amount typed is what the administrator counted: it replaces the stored balance, whatever that
        // has become since the window read it.
        set_value_journaled(journal_admin, "Users", Value{username}, "Balance", Value{balance});
        append_notifications(username, 0, balance);
        transaction.commit();
        return set;
    });
}
