#include "forms/stats_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "data/data.h"
#include "forms/text_rules.h"

namespace forms {

double shown_stat_figure(double sum) {
    constexpr double largest = std::numeric_limits<double>::max();
    // A sum of finite amounts goes past the largest only to an infinity; anything else that is no number is
    // shown as the largest amount too, rather than left without a figure.
    if (std::isnan(sum)) {
        return largest;
    }
    return round_to_cents(std::clamp(sum, -largest, largest));
}

VendorMoneyCalculation calculate_vendor_money(const std::string& typed_total,
                                              const std::optional<double>& last_total, double credit,
                                              double debt) {
    if (is_blank(typed_total)) {
        return {.outcome = TotalMoneyOutcome::blank};
    }
    double amount = 0;
    try {
        amount = convert_money(typed_total);
    } catch (const std::invalid_argument&) {
        return {.outcome = TotalMoneyOutcome::invalid};
    }
    if (last_total == amount) {
        return {.outcome = TotalMoneyOutcome::unchanged, .total_money = amount};
    }
    return {.outcome = TotalMoneyOutcome::calculated,
            .total_money = amount,
            .vendor_money = shown_stat_figure(amount - (credit + debt))};
}

}  // namespace forms
