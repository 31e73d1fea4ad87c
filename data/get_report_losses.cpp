/*
 * Reads the stock counts that have a value, from the first month to the last, and leaves it to
 * sum_report_losses to set them against the sales.
 */
#include "data/database.h"
#include "data/reports.h"
#include "data/schema.h"

std::vector<MonthLoss> get_report_losses(std::span<const ReportPeriod> months,
                                         std::span<const SalesSum> sales) {
    std::vector<StockCountRow> rows;
    // front() and back() need at least one month; without one, the sum is made over no counts.
    if (!months.empty()) {
        Connection connection;
        if (books_hold_table(connection, "Stock Counts")) {
            Statement read = connection.prepare(
                R"sql(SELECT "Date", "Value" FROM "Stock Counts"
WHERE "Date" >= ?1 AND "Date" <= ?2 AND "Value" IS NOT NULL)sql");
            read.bind(1, Value{months.front().first_day});
            read.bind(2, Value{months.back().last_day});
            while (read.step()) {
                rows.push_back({value_text(read.column(0)), value_amount(read.column(1))});
            }
        }
    }
    return sum_report_losses(months, rows, sales);
}
