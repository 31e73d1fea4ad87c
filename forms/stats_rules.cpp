#include "forms/stats_rules.h"

#include <stdexcept>

#include "data/data.h"
#include "forms/text_rules.h"

namespace forms {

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
            .vendor_money = round_to_cents(amount - (credit + debt))};
}

}  // namespace forms
