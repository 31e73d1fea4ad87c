// What the Stats window's Calculate makes of the total money typed: a refusal, no change, or the vendor's
// spendable money.
#pragma once

#include <optional>
#include <string>

namespace forms {

enum class TotalMoneyOutcome {
    blank,       // empty or only spaces: the last total is forgotten
    invalid,     // not a dollar amount: the last total is forgotten
    unchanged,   // the amount of the last total, however it was typed
    calculated,  // a new total and the vendor money worked out from it
};

struct VendorMoneyCalculation {
    TotalMoneyOutcome outcome = TotalMoneyOutcome::blank;
    double total_money = 0;   // the amount read, when unchanged or calculated
    double vendor_money = 0;  // when calculated: the total less the credit and the debt, in whole cents
};

// The credit and the debt are the figures the window shows, both as positive amounts.
VendorMoneyCalculation calculate_vendor_money(const std::string& typed_total,
                                              const std::optional<double>& last_total, double credit,
                                              double debt);

}  // namespace forms
