#include <string>

#include "data/database.h"
#include "data/journal.h"
#include "data/operations_entry.h"
#include "refund_facts.h"

namespace {

// The refund that was confirmed still gives the same money back to the same buyer and the same quantity to
// the same item; the balance and the stock may have moved meanwhile, and the refund is added to them as
// they stand.
bool same_refund(const RefundPlan& now, const RefundPlan& confirmed) {
    return now.username == confirmed.username && now.user == confirmed.user &&
           now.item_identifier == confirmed.item_identifier && now.line == confirmed.line &&
           now.refunded == confirmed.refunded && now.profit == confirmed.profit;
}

}  // namespace

std::variant<PurchaseRefunded, RefundRefusal> refund_purchase(const RefundPlan& confirmed) {
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> std::variant<PurchaseRefunded, RefundRefusal> {
        Connection connection;
        Transaction transaction(connection);
        const RefundDecision decision =
            decide_refund(read_refund_facts({Value{confirmed.purchase_identifier}}));
        if (const auto* refusal = std::get_if<RefundRefusal>(&decision)) {
            return *refusal;
        }
        const auto& plan = std::get<RefundPlan>(decision);
        if (!same_refund(plan, confirmed)) {
            return RefundRefusal::changed;
        }
        // The mark first: its key refuses a second refund of the purchase whatever was read.
        append_refunds(plan.purchase_identifier);
        PurchaseRefunded done{.balance_old = plan.balance_old, .balance_new = plan.balance_new};
        if (plan.item_identifier) {
            Statement give_back = connection.prepare(
                R"sql(UPDATE Items SET "Stock" = "Stock" + ?1 WHERE "ID" = ?2 RETURNING "Stock")sql");
            give_back.bind(1, plan.line.quantity);
            give_back.bind(2, *plan.item_identifier);
            give_back.step();  // the item was read in this transaction: it is there
            done.stock_new = value_whole_number(give_back.column(0));
            done.stock_old = *done.stock_new - plan.line.quantity;
            give_back.reset();
        }
        if (plan.username) {
            // The balance was read in this transaction, under its lock: the refund is added to the stored
            // one.
            Statement credit =
                connection.prepare(R"sql(UPDATE Users SET "Balance" = ?1 WHERE "Username" = ?2)sql");
            credit.bind(1, *plan.balance_new);
            credit.bind(2, *plan.username);
            credit.step();
        }
        done.history_identifier = append_history({.user = plan.user,
                                                  .mode = "Admin",
                                                  .action = "Refund",
                                                  .description = plan.description,
                                                  .total = plan.total,
                                                  .balance_old = done.balance_old,
                                                  .balance_new = done.balance_new,
                                                  .stock_old = done.stock_old,
                                                  .stock_new = done.stock_new,
                                                  .profit = plan.profit});
        if (plan.username) {
            append_refund_notification(*plan.username, plan.refunded);
        }
        append_journal({.who = journal_admin,
                        .action = "Purchase Refunded",
                        .subject = plan.user.value_or("Guest"),
                        .value_new = plan.description + ", " + convert_money(plan.refunded) + " refunded"});
        transaction.commit();
        return done;
    });
}
