/*
 * Adds up stock count values by month and derives each month's loss and its share of the sales.
 * The months must be in ascending order for the binary search, and sales must follow the same
 * order, as it is matched by index.
 */
#include <algorithm>

#include "data/data.h"
#include "data/reports.h"

std::vector<MonthLoss> sum_report_losses(std::span<const ReportPeriod> months,
                                         std::span<const StockCountRow> rows,
                                         std::span<const SalesSum> sales) {
    std::vector<double> values(months.size(), 0.0);
    for (const StockCountRow& row : rows) {
        const auto month = std::lower_bound(
            months.begin(), months.end(), row.date,
            [](const ReportPeriod& candidate, const std::string& date) { return candidate.last_day < date; });
        // The search checks only last days, so a date before the found month's first day is
        // dropped here.
        if (month != months.end() && row.date >= month->first_day) {
            values[static_cast<std::size_t>(month - months.begin())] += row.value;
        }
    }
    std::vector<MonthLoss> losses(months.size());
    // Adding 0.0 turns the negative zero of a month without counts into plain zero.
    for (std::size_t month = 0; month < months.size(); ++month) {
        // A count's value is negative for what went missing: the loss is its opposite.
        losses[month].loss = round_to_cents(-values[month]) + 0.0;
        // Guards the division: a loss of 5 on 200 taken gives 0.025.
        if (month < sales.size() && sales[month].taken > 0) {
            losses[month].rate = losses[month].loss / sales[month].taken;
        }
    }
    return losses;
}
