// The Items form: what a typed value means for each property of the selected item.
#pragma once

#include <functional>
#include <string>

#include "data/data.h"
#include "forms/decision.h"

namespace forms {

// Whether another item already holds this value in this column ("ID", "Name" or "Barcode"). It may throw
// when the database cannot answer.
using ItemValueTaken = std::function<bool(const std::string& column, const Value& value)>;

// The checks of one property ("ID", "Name", "Price", "Profit", "Stock" or "Barcode") in their order: the
// typed text against the item's current value of that property, then against the other items. A failure
// of `taken` is thrown on, never reported as a refusal.
Decision check_item_property(const std::string& property, const std::string& typed, const Value& current,
                             const ItemValueTaken& taken);

}  // namespace forms
