// The Reports window's figures and a user's own purchases, worked out from History and its archive. Each
// report is read with one query over the rows of its days (History and the archive by their "Date"), then
// summed by a function of its own that takes the rows and nothing else, so that the sums are the same on
// the file and on the server.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The sales chart's bars: each of the last 12 weeks (Monday to Sunday) or months, the current one last.
enum class ReportSpan { weeks, months };

struct ReportPeriod {
    std::string first_day{};  // "YYYY-MM-DD"
    std::string last_day{};   // the same day or later
    std::string label{};      // "Dec 28" for a week by its Monday, "Jan 2027" for a month
    bool operator==(const ReportPeriod&) const = default;
};

// The 12 periods that end with the one holding `today` ("YYYY-MM-DD"), oldest first. std::invalid_argument
// for a day that is not a date.
std::vector<ReportPeriod> get_report_periods(ReportSpan span, const std::string& today);

// A purchase or a refund (whose total and profit are negative) as the sales read it.
struct SaleRow {
    std::string date{};
    double total = 0;
    std::optional<double> profit{};
};
struct SalesSum {
    double taken = 0;   // money taken: purchases net of refunds
    double profit = 0;  // their profit, net of the refunds' too
    bool operator==(const SalesSum&) const = default;
};
// One sum per period, in the periods' order, to the cent; rows outside every period are left out.
std::vector<SalesSum> sum_report_sales(std::span<const ReportPeriod> periods, std::span<const SaleRow> rows);
std::vector<SalesSum> get_report_sales(std::span<const ReportPeriod> periods);

// Purchases of the period that were not refunded, alike in their item and description: the item's name now
// where the purchases' record still holds the item, else the name their description gives.
struct ItemSaleRow {
    std::optional<std::int64_t> item_identifier{};
    std::optional<std::string> item_name{};
    std::string description{};
    std::int64_t purchases = 1;      // how many such purchases
    std::optional<double> profit{};  // their profit together
};
struct ItemFigure {
    std::string name{};
    std::int64_t quantity = 0;
    double profit = 0;
    bool operator==(const ItemFigure&) const = default;
};
struct TopItems {
    std::vector<ItemFigure> by_quantity{};  // at most ten, the most first; ties by name
    std::vector<ItemFigure> by_profit{};
};
// Rows whose description names no quantity (written by hand) are left out.
TopItems rank_report_items(std::span<const ItemSaleRow> rows);
TopItems get_report_items(const std::string& first_day, const std::string& last_day);

// A row of History that moved a user's balance: who (the username), when, and the balance before and after.
struct BalanceRow {
    std::string date{};
    std::string username{};
    double balance_old = 0;
    double balance_new = 0;
};
struct UserBalance {
    std::string username{};
    double balance = 0;
};
struct DebtDay {
    std::string date{};
    double debt = 0;  // what all users owed at the end of the day, a positive number
    bool operator==(const DebtDay&) const = default;
};
// Every day from the first to the last, traced back from the balances the users have now through the rows
// (newest first) that changed them: at the end of a day a user's balance is the one before their first row
// of a later day, or their balance now. A user no longer registered counts from their last row's balance
// after it, as they owed it then.
std::vector<DebtDay> trace_report_debt(std::span<const UserBalance> balances_now,
                                       std::span<const BalanceRow> rows_newest_first,
                                       const std::string& first_day, const std::string& last_day);
std::vector<DebtDay> get_report_debt(const std::string& first_day, const std::string& last_day);

// A row of the stock counts: the value of the difference found, negative for stock that went out unpaid.
struct StockCountRow {
    std::string date{};
    double value = 0;
};
struct MonthLoss {
    double loss = 0;               // what went out unpaid, net of the counts that found more
    std::optional<double> rate{};  // the loss over the money taken; none in a month that took nothing
    bool operator==(const MonthLoss&) const = default;
};
std::vector<MonthLoss> sum_report_losses(std::span<const ReportPeriod> months,
                                         std::span<const StockCountRow> rows,
                                         std::span<const SalesSum> sales);
// A database whose stock was never counted has no losses yet: every month is 0 with its rate.
std::vector<MonthLoss> get_report_losses(std::span<const ReportPeriod> months,
                                         std::span<const SalesSum> sales);

// Everything the Reports window shows for a span, as of today.
struct Reports {
    ReportSpan span = ReportSpan::weeks;
    std::vector<ReportPeriod> periods{};
    std::vector<SalesSum> sales{};
    TopItems items{};
    std::vector<DebtDay> debt{};
    std::vector<ReportPeriod> months{};  // the losses are by month whatever the span
    std::vector<MonthLoss> losses{};
};
// As of today, or of the day set_reports_day fixed.
Reports get_reports(ReportSpan span);
Reports get_reports(ReportSpan span, const std::string& today);
// The day the reports end with, for pictures and tests that must not change with the calendar; none for
// today again.
void set_reports_day(std::optional<std::string> day);
std::string get_reports_day();  // today's date, or the day fixed

// One of a user's own purchases as My Purchases lists it.
struct UserPurchase {
    std::string date{};
    std::string time{};
    std::string item{};
    std::optional<std::int64_t> quantity{};  // none for a description that names none
    double total = 0;
    std::optional<double> balance_new{};
};
// The user's last 50 purchases, newest first, from History and its archive: the purchases recorded as the
// user's by username, so that a deleted user's are nobody's and a new user of the same name gets none of
// them.
std::vector<UserPurchase> get_user_purchases(const std::string& username);
