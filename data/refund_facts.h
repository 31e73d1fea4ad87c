// Reading what a refund is decided on, on the caller's connection: inside the refund's own transaction,
// the facts cannot change before it writes.
#pragma once

#include <vector>

#include "data/data.h"
#include "data/refund_rules.h"

// The facts of the highlighted History rows (those of the one row, when exactly one is highlighted). A row
// that is no longer in History reads as no purchase.
RefundFacts read_refund_facts(const std::vector<Value>& highlighted);
