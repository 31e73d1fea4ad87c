/*
 * Weighs facts gathered beforehand about the highlighted history rows and answers with either one
 * refusal or a complete plan of the refund. The checks run in order and the first to fail is the
 * answer, so a refunded purchase whose user is gone is reported as already refunded. This function
 * itself stores nothing: the plan sets old values beside new ones for its caller.
 */
#include <cmath>

#include "data/data.h"
#include "data/refund_rules.h"

RefundDecision decide_refund(const RefundFacts& facts) {
    if (facts.highlighted == 0) {
        return RefundRefusal::no_selection;
    }
    if (facts.highlighted > 1) {
        return RefundRefusal::several_rows;
    }
    const std::optional<PurchaseLine> line = read_purchase_description(facts.description);
    if (facts.action != "Purchase" || !line) {
        return RefundRefusal::not_a_purchase;
    }
    if (facts.refunded) {
        return RefundRefusal::already_refunded;
    }
    RefundPlan plan;
    plan.purchase_identifier = facts.purchase_identifier;
    plan.line = *line;
    plan.user = facts.user;
    // A purchase without a user skips this block, so no balance is planned and the rest of the
    // refund still goes ahead.
    if (facts.user) {
        if (facts.user_unclear) {
            return RefundRefusal::user_unclear;
        }
        if (!facts.username || !facts.user_balance) {
            return RefundRefusal::user_deleted;
        }
        plan.username = facts.username;
        plan.balance_old = *facts.user_balance;
        plan.balance_new = round_to_cents(*facts.user_balance + facts.total);
        // A balance written into the database by hand can be so large that the refund would take it past
        // what any amount can hold.
        if (!std::isfinite(*plan.balance_new)) {
            return RefundRefusal::too_large;
        }
    }
    if (facts.item_unclear) {
        return RefundRefusal::item_unclear;
    }
    // An item that is not found is no refusal: the plan's item and stock fields stay unset, and
    // the money is still refunded.
    if (facts.item_identifier && facts.item_stock) {
        plan.item_identifier = facts.item_identifier;
        plan.item_name = facts.item_name;
        plan.stock_old = *facts.item_stock;
        plan.stock_new = *facts.item_stock + line->quantity;
    }
    plan.refunded = facts.total;
    // The plan's total and profit are the purchase's with the sign turned. A total of 2.50 and a
    // profit of 0.40 become -2.50 and -0.40, while the refunded amount stays 2.50.
    plan.total = round_to_cents(-facts.total);
    plan.profit = round_to_cents(-facts.profit);
    plan.description =
        "Refund of purchase " + std::to_string(facts.purchase_identifier) + ": " + facts.description;
    return plan;
}
