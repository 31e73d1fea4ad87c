/*
 * Gathers all parts of the reports for a span of weeks or months. The periods come first because
 * the sales, items and debt take their days from them, and the losses come last because they need
 * the sales by month.
 */
#include "data/reports.h"
#include "local_moment.h"

namespace {

// Holds the day that set_reports_day fixes for the whole program; while it is empty, the local
// date is used.
std::optional<std::string>& fixed_day() {
    static std::optional<std::string> day;
    return day;
}

}  // namespace

void set_reports_day(std::optional<std::string> day) {
    fixed_day() = std::move(day);
}

std::string get_reports_day() {
    return fixed_day() ? *fixed_day() : now_local().date;
}

Reports get_reports(ReportSpan span) {
    return get_reports(span, get_reports_day());
}

Reports get_reports(ReportSpan span, const std::string& today) {
    Reports reports{.span = span, .periods = get_report_periods(span, today)};
    reports.sales = get_report_sales(reports.periods);
    reports.items = get_report_items(reports.periods.front().first_day, reports.periods.back().last_day);
    // Debt is traced up to today, as the last period may end later.
    reports.debt = get_report_debt(reports.periods.front().first_day, today);
    // Losses go by month whatever the span, so a report by weeks needs a second set of periods and
    // sales, while one by months uses its own again.
    reports.months =
        span == ReportSpan::months ? reports.periods : get_report_periods(ReportSpan::months, today);
    const std::vector<SalesSum> monthly_sales =
        span == ReportSpan::months ? reports.sales : get_report_sales(reports.months);
    reports.losses = get_report_losses(reports.months, monthly_sales);
    return reports;
}
