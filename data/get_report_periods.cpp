/*
 * Turns a day written as YYYY-MM-DD into twelve weeks or calendar months, oldest first, the last
 * being the one that holds the day. The text is parsed into calendar types, all stepping back is
 * done on those, and the results are written out as text again with a short label. The last period
 * can end after the given day.
 */
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "data/reports.h"

namespace {

using namespace std::chrono;

constexpr int period_count = 12;
constexpr std::array<const char*, 12> month_names{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

year_month_day read_day(const std::string& text) {
    int parts[3] = {};
    const std::size_t widths[3] = {4, 2, 2};
    std::size_t at = 0;
    for (int part = 0; part < 3; ++part) {
        if (part > 0 && (at >= text.size() || text[at++] != '-')) {
            throw std::invalid_argument("not a date: " + text);
        }
        const char* first = text.data() + at;
        const char* last = first + widths[part];
        // Each number must fill its whole width: in "2024-3-05" the month stops at the dash after
        // one digit, so the text is refused.
        if (at + widths[part] > text.size() || std::from_chars(first, last, parts[part]).ptr != last) {
            throw std::invalid_argument("not a date: " + text);
        }
        at += widths[part];
    }
    const year_month_day day{year{parts[0]}, month{static_cast<unsigned>(parts[1])},
                             std::chrono::day{static_cast<unsigned>(parts[2])}};
    // Refuses anything left after the day, and days the calendar lacks, such as 2023-02-29.
    if (at != text.size() || !day.ok()) {
        throw std::invalid_argument("not a date: " + text);
    }
    return day;
}

std::string day_text(const year_month_day& day) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text.data();
}

const char* month_name(const year_month_day& day) {
    return month_names[static_cast<unsigned>(day.month()) - 1];
}

}  // namespace

std::vector<ReportPeriod> get_report_periods(ReportSpan span, const std::string& today) {
    const year_month_day now = read_day(today);
    std::vector<ReportPeriod> periods;
    periods.reserve(period_count);
    if (span == ReportSpan::weeks) {
        // The difference between weekdays is 0 to 6 days, so a Sunday belongs to the week begun
        // six days earlier: 2024-03-10 gives Monday 2024-03-04, and the oldest of the twelve weeks
        // then starts on 2023-12-18.
        const sys_days this_monday = sys_days{now} - (weekday{sys_days{now}} - Monday);
        for (int back = period_count - 1; back >= 0; --back) {
            const year_month_day monday{this_monday - weeks{back}};
            const year_month_day sunday{this_monday - weeks{back} + days{6}};
            periods.push_back({day_text(monday), day_text(sunday),
                               std::string(month_name(monday)) + " " +
                                   std::to_string(static_cast<unsigned>(monday.day()))});
        }
        return periods;
    }
    // The day is dropped before counting back, since a day such as the 31st does not exist in
    // every month. From March 2024, eleven months back is April 2023.
    const year_month first_month = now.year() / now.month();
    for (int back = period_count - 1; back >= 0; --back) {
        const year_month month = first_month - months{back};
        const year_month_day first{month / 1};
        // Resolves to the month's real last day, leap years included: February 2024 ends on the
        // 29th.
        const year_month_day final_day{month / std::chrono::last};
        periods.push_back(
            {day_text(first), day_text(final_day),
             std::string(month_name(first)) + " " + std::to_string(static_cast<int>(first.year()))});
    }
    return periods;
}
