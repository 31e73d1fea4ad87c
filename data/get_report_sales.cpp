#include <variant>

#include "data/database.h"
#include "data/reports.h"

// Summed by the day in the database, History and its archive apart (each through its date index), so that
// a year of sales comes back as at most two rows a day.
std::vector<SalesSum> get_report_sales(std::span<const ReportPeriod> periods) {
    if (periods.empty()) {
        return {};
    }
    Connection connection;
    Statement read = connection.prepare(R"sql(SELECT "Date", SUM("Total"), SUM("Profit") FROM "History"
WHERE "Date" >= ?1 AND "Date" <= ?2 AND "Action" IN ('Purchase', 'Refund') AND "Total" IS NOT NULL
GROUP BY "Date"
UNION ALL
SELECT "Date", SUM("Total"), SUM("Profit") FROM "History Archive"
WHERE "Date" >= ?1 AND "Date" <= ?2 AND "Action" IN ('Purchase', 'Refund') AND "Total" IS NOT NULL
GROUP BY "Date")sql");
    read.bind(1, Value{periods.front().first_day});
    read.bind(2, Value{periods.back().last_day});
    std::vector<SaleRow> days;
    while (read.step()) {
        const Value profit = read.column(2);
        days.push_back({.date = value_text(read.column(0)),
                        .total = value_amount(read.column(1)),
                        .profit = std::holds_alternative<std::monostate>(profit)
                                      ? std::nullopt
                                      : std::optional<double>(value_amount(profit))});
    }
    return sum_report_sales(periods, days);
}
