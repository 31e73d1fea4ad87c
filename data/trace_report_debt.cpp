#include <chrono>
#include <cmath>
#include <map>

#include "data/reports.h"

namespace {

using namespace std::chrono;

// Whole cents, so that a debt summed over a year of days is exact.
std::int64_t debt_cents(double balance) {
    return balance < 0 ? std::llround(-balance * 100) : 0;
}

sys_days read_day(const std::string& text) {
    // The dates were checked by the periods that gave them; History writes no other form.
    const int year_number = std::stoi(text.substr(0, 4));
    const unsigned month_number = static_cast<unsigned>(std::stoi(text.substr(5, 2)));
    const unsigned day_number = static_cast<unsigned>(std::stoi(text.substr(8, 2)));
    return sys_days{year{year_number} / month{month_number} / day{day_number}};
}

std::string day_text(sys_days moment) {
    const year_month_day day{moment};
    char text[16] = {};
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

struct Ledger {
    std::map<std::string, double> balances;
    std::int64_t cents = 0;

    void set(const std::string& username, double balance) {
        auto [place, added] = balances.try_emplace(username, 0.0);
        cents += debt_cents(balance) - (added ? 0 : debt_cents(place->second));
        place->second = balance;
    }
};

}  // namespace

std::vector<DebtDay> trace_report_debt(std::span<const UserBalance> balances_now,
                                       std::span<const BalanceRow> rows_newest_first,
                                       const std::string& first_day, const std::string& last_day) {
    Ledger ledger;
    for (const UserBalance& user : balances_now) {
        ledger.set(user.username, user.balance);
    }
    std::vector<DebtDay> traced;
    const sys_days first = read_day(first_day);
    const sys_days last = read_day(last_day);
    if (last < first) {
        return traced;
    }
    traced.resize(static_cast<std::size_t>((last - first).count()) + 1);
    auto row = rows_newest_first.begin();
    // Rows after the last day (a clock set back since) take the balances back to its end first.
    const auto undo_until = [&](const std::string& day_after) {
        for (; row != rows_newest_first.end() && row->date >= day_after; ++row) {
            ledger.set(row->username, row->balance_old);
        }
    };
    undo_until(day_text(last + days{1}));
    for (sys_days day = last; day >= first; day -= days{1}) {
        const std::string date = day_text(day);
        // A user seen for the first time in the day's rows is no longer registered: they owed what their
        // last row left them at the end of it.
        for (auto seen = row; seen != rows_newest_first.end() && seen->date >= date; ++seen) {
            if (!ledger.balances.contains(seen->username)) {
                ledger.set(seen->username, seen->balance_new);
            }
        }
        traced[static_cast<std::size_t>((day - first).count())] = {date,
                                                                   static_cast<double>(ledger.cents) / 100};
        undo_until(date);
    }
    return traced;
}
