// What the History window's Refund Purchase shows of the refund rule (data/refund_rules.h): the popup of
// each refusal, and the question that asks to confirm a plan.
#pragma once

#include <string>

#include "data/refund_rules.h"

namespace forms {

struct RefundPopup {
    std::string title;
    std::string text;
};
RefundPopup refund_refusal_popup(RefundRefusal refusal);

// "Refund 2 x "Cola" for $1.50 each to Alice Archer (alice)? Balance ... → ..., stock ... → ...."
std::string refund_question(const RefundPlan& plan);

}  // namespace forms
