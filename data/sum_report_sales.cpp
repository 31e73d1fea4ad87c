#include <algorithm>

#include "data/data.h"
#include "data/reports.h"

// The periods follow one another without a gap, oldest first: a row finds its period by a binary search
// on the last days.
std::vector<SalesSum> sum_report_sales(std::span<const ReportPeriod> periods, std::span<const SaleRow> rows) {
    std::vector<SalesSum> sums(periods.size());
    for (const SaleRow& row : rows) {
        const auto period = std::lower_bound(
            periods.begin(), periods.end(), row.date,
            [](const ReportPeriod& candidate, const std::string& date) { return candidate.last_day < date; });
        if (period == periods.end() || row.date < period->first_day) {
            continue;
        }
        SalesSum& sum = sums[static_cast<std::size_t>(period - periods.begin())];
        sum.taken += row.total;
        sum.profit += row.profit.value_or(0);
    }
    for (SalesSum& sum : sums) {
        sum.taken = round_to_cents(sum.taken) + 0.0;
        sum.profit = round_to_cents(sum.profit) + 0.0;
    }
    return sums;
}
