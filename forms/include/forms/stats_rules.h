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

// The figure the window shows for a sum of stored amounts: in whole cents, and a sum beyond what a number
// holds (two balances near the largest one already are) as the largest amount, with the sum's sign, so that
// no figure is left that money text cannot show.
double shown_stat_figure(double sum);

// The credit and the debt are the figures the window shows, both as positive amounts. A vendor money
// beyond what a number holds is the largest amount, as a figure is.
VendorMoneyCalculation calculate_vendor_money(const std::string& typed_total,
                                              const std::optional<double>& last_total, double credit,
                                              double debt);

}  // namespace forms
