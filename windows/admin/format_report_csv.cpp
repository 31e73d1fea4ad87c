/*
 * Turns one chart of finished report figures into CSV text. The chart picks a branch, which writes
 * a heading line and then one line per entry; the two item rankings share one helper. Everything
 * passes through a single CsvWriter that appends its pieces to the returned string, and finish()
 * comes after the last line and before the return. The figures arrive computed and in order, so
 * only ranks and percentages are worked out here.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "admin/reports.h"
#include "data/data.h"
#include "windows/history_csv.h"

namespace {

// The rate is a fraction: 0.125 gives "12.50%". No rate gives "-", which keeps it apart from a
// true zero, "0.00%".
std::string rate_text(const std::optional<double>& rate) {
    if (!rate) {
        return "-";
    }
    char text[32] = {};
    std::snprintf(text, sizeof text, "%.2f%%", *rate * 100);
    return text;
}

void write_items(CsvWriter& writer, const std::vector<ItemFigure>& items) {
    for (const char* heading : {"Rank", "Item", "Quantity", "Profit"}) {
        writer.field(heading);
    }
    writer.end_line();
    // The rank is only the place in the list, so the items must come sorted, and equal figures
    // still get different ranks.
    std::size_t rank = 0;
    for (const ItemFigure& item : items) {
        writer.field(std::to_string(++rank));
        writer.field(item.name, [] { return true; });
        writer.field(std::to_string(item.quantity));
        writer.field(convert_money(item.profit));
        writer.end_line();
    }
}

}  // namespace

std::string format_report_csv(ReportChart chart, const Reports& reports) {
    std::string text;
    // The writer's function refers to text, so text has to be declared first and outlive the
    // writer.
    CsvWriter writer([&text](std::string_view piece) { text += piece; });
    switch (chart) {
        case ReportChart::sales:
            for (const char* heading : {"Period", "First Day", "Last Day", "Money Taken", "Profit"}) {
                writer.field(heading);
            }
            writer.end_line();
            // Periods and sales are paired by position. The shorter list sets the number of lines:
            // 12 periods with 11 sales give 11, and neither list is read past its end.
            for (std::size_t period = 0; period < std::min(reports.periods.size(), reports.sales.size());
                 ++period) {
                writer.field(reports.periods[period].label);
                writer.field(reports.periods[period].first_day);
                writer.field(reports.periods[period].last_day);
                writer.field(convert_money(reports.sales[period].taken));
                writer.field(convert_money(reports.sales[period].profit));
                writer.end_line();
            }
            break;
        case ReportChart::top_quantity:
            write_items(writer, reports.items.by_quantity);
            break;
        case ReportChart::top_profit:
            write_items(writer, reports.items.by_profit);
            break;
        case ReportChart::debt:
            writer.field("Date");
            writer.field("Debt");
            writer.end_line();
            for (const DebtDay& day : reports.debt) {
                writer.field(day.date);
                writer.field(convert_money(day.debt));
                writer.end_line();
            }
            break;
        case ReportChart::losses:
            for (const char* heading : {"Month", "First Day", "Last Day", "Losses", "Loss Rate"}) {
                writer.field(heading);
            }
            writer.end_line();
            // Months and losses are paired the same way, each line taking its dates from one list
            // and its figures from the other.
            for (std::size_t month = 0; month < std::min(reports.months.size(), reports.losses.size());
                 ++month) {
                writer.field(reports.months[month].label);
                writer.field(reports.months[month].first_day);
                writer.field(reports.months[month].last_day);
                writer.field(convert_money(reports.losses[month].loss));
                writer.field(rate_text(reports.losses[month].rate));
                writer.end_line();
            }
            break;
    }
    writer.finish();
    return text;
}
