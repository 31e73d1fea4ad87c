/*
 * Puts refunds into words: a refusal becomes a popup's title and message, and a plan becomes the
 * question asked before refunding. The optional parts of the plan choose the wording. An old
 * balance or old stock must come with its new value, because only the old one is tested before
 * both are read.
 */
#include "forms/refund_rules.h"

#include "data/data.h"

namespace forms {

RefundPopup refund_refusal_popup(RefundRefusal refusal) {
    switch (refusal) {
        case RefundRefusal::no_selection:
            return {"Missing Selection", "A purchase must be selected to refund."};
        case RefundRefusal::several_rows:
            return {"Too Many Rows", "Only one purchase can be refunded at a time."};
        case RefundRefusal::not_a_purchase:
            return {"Not a Purchase", "Only a purchase can be refunded."};
        case RefundRefusal::already_refunded:
            return {"Already Refunded", "This purchase has already been refunded."};
        case RefundRefusal::user_unclear:
            return {
                "User Unclear",
                "The user of this purchase can no longer be told apart, so the money cannot be refunded."};
        case RefundRefusal::user_deleted:
            return {"User Deleted",
                    "The user of this purchase no longer exists, so the money cannot be refunded."};
        case RefundRefusal::too_large:
            return {"Refund Too Large", "The refund is too large to be added to the user's balance."};
        case RefundRefusal::item_unclear:
            return {
                "Item Unclear",
                "The item of this purchase can no longer be told apart, so the purchase cannot be refunded."};
        // Leaves the switch for the return below it, which also answers for a value matching no
        // case.
        case RefundRefusal::changed:
            break;
    }
    return {"Refund Changed",
            "The user or item of this purchase changed meanwhile, so nothing was refunded."};
}

// For example, 2 of "Tea" at $1.50 with no user, 3 refunded and stock going from 5 to 7 gives:
// Refund 2 x "Tea" for $1.50 each to the guest? The $3.00 is handed back in cash, stock 5 → 7.
std::string refund_question(const RefundPlan& plan) {
    const PurchaseLine& line = plan.line;
    std::string text = "Refund " + std::to_string(line.quantity) + " x \"" + line.name + "\" for " +
                       line.each + " each to " + (plan.user ? *plan.user : std::string("the guest")) + "? ";
    text += plan.balance_old
                ? "Balance " + convert_money(*plan.balance_old) + " → " + convert_money(*plan.balance_new)
                : "The " + convert_money(plan.refunded) + " is handed back in cash";
    if (plan.stock_old) {
        // An item renamed since the purchase is named as it is now, so that its stock can be found.
        text += plan.item_name && *plan.item_name != line.name ? ", stock of \"" + *plan.item_name + "\" "
                                                               : std::string(", stock ");
        text += std::to_string(*plan.stock_old) + " → " + std::to_string(*plan.stock_new) + ".";
    } else {
        // The money sentence is still open at this point, so the full stop comes first; the other
        // branch closes it after the stock.
        text += ". The item no longer exists, so no stock is put back.";
    }
    return text;
}

}  // namespace forms
