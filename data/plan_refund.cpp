/*
 * Reads the facts behind the highlighted purchase, then decides on them alone.
 */
#include "data/operations_entry.h"
#include "refund_facts.h"

RefundDecision plan_refund(const std::vector<Value>& highlighted) {
    return decide_refund(read_refund_facts(highlighted));
}
