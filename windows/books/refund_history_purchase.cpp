// The History window's Refund Purchase: the refund asked about as the books hold it, then made by the books,
// which decide it again as they write it.
#include <variant>
#include <vector>

#include "books/history.h"
#include "data/operations_entry.h"
#include "forms/refund_rules.h"
#include "ui/popups.h"

namespace {

void show_refund_refusal(RefundRefusal refusal) {
    const forms::RefundPopup popup = forms::refund_refusal_popup(refusal);
    window_popup_general(
        {.title = popup.title, .icon = "warning", .text = popup.text, .button_true = "Okay"});
}

}  // namespace

bool refund_history_purchase(const std::vector<Value>& highlighted) {
    const RefundDecision decision = plan_refund(highlighted);
    if (const auto* refusal = std::get_if<RefundRefusal>(&decision)) {
        show_refund_refusal(*refusal);
        return false;
    }
    const auto& plan = std::get<RefundPlan>(decision);
    if (window_popup_general({.title = "Confirm Refund",
                              .icon = "choice",
                              .text = forms::refund_question(plan),
                              .button_false = "Cancel",
                              .button_true = "Confirm"}) != true) {
        return false;
    }
    const auto outcome = refund_purchase(plan);
    if (const auto* refusal = std::get_if<RefundRefusal>(&outcome)) {
        show_refund_refusal(*refusal);  // the books changed since the question: nothing was written
        return false;
    }
    return true;
}
