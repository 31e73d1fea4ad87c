// The reports worked out from fixed History rows, in History and its archive, checked to the cent; and a
// user's own purchases, found by the purchases' record only.
#include <optional>
#include <string>
#include <vector>

#include "data/reports.h"
#include "data/schema.h"
#include "data_fixture.h"

namespace {

struct HistoryRow {
    std::int64_t id;
    std::string date;
    std::string action;
    std::string description;
    std::optional<double> total;
    std::optional<double> profit;
    std::optional<std::string> user = std::nullopt;
    std::optional<double> balance_old = std::nullopt;
    std::optional<double> balance_new = std::nullopt;
    bool archived = false;
};

Value optional_value(const std::optional<double>& value) {
    return value ? Value{*value} : Value{};
}

class ReportsData : public DataStore {
  protected:
    void SetUp() override {
        DataStore::SetUp();
        Connection connection;
        create_tables(connection, get_missing_tables(connection));  // the archive, Refunds, Purchases
    }

    static void add(const std::vector<HistoryRow>& rows) {
        for (const HistoryRow& row : rows) {
            Connection connection;
            Statement insert = connection.prepare(
                row.archived
                    ? R"sql(INSERT INTO "History Archive" ("ID", "Date", "Time", "User", "Mode", "Action",
    "Description", "Total", "Old Balance", "New Balance", "Profit", "Deleted", "Deleted Date", "Deleted Time")
    VALUES (?1, ?2, '12:00:00', ?3, 'User', ?4, ?5, ?6, ?7, ?8, ?9, 0, '2027-01-01', '00:00:00'))sql"
                    : R"sql(INSERT INTO "History" ("ID", "Date", "Time", "User", "Mode", "Action",
    "Description", "Total", "Old Balance", "New Balance", "Profit")
    VALUES (?1, ?2, '12:00:00', ?3, 'User', ?4, ?5, ?6, ?7, ?8, ?9))sql");
            insert.bind(1, row.id);
            insert.bind(2, row.date);
            insert.bind(3, row.user ? Value{*row.user} : Value{});
            insert.bind(4, row.action);
            insert.bind(5, row.description);
            insert.bind(6, optional_value(row.total));
            insert.bind(7, optional_value(row.balance_old));
            insert.bind(8, optional_value(row.balance_new));
            insert.bind(9, optional_value(row.profit));
            insert.step();
        }
    }

    // Counts of the shelf, as the Stock window records them.
    static void add_stock_counts(const std::vector<StockCountRow>& rows) {
        for (const StockCountRow& row : rows) {
            Connection connection;
            Statement insert = connection.prepare(
                R"sql(INSERT INTO "Stock Counts" ("Item ID", "Date", "Time", "Expected", "Counted", "Value")
    VALUES (1, ?1, '09:00:00', 10, 9, ?2))sql");
            insert.bind(1, row.date);
            insert.bind(2, row.value);
            insert.step();
        }
    }
};

std::string bought(int quantity, const std::string& name, const std::string& each) {
    return std::to_string(quantity) + " x \"" + name + "\" for " + each + " each";
}

}  // namespace

TEST(ReportPeriods, TwelveWeeksFromMondayOrTwelveMonthsEndingWithToday) {
    const std::vector<ReportPeriod> weeks = get_report_periods(ReportSpan::weeks, "2027-01-03");  // a Sunday
    ASSERT_EQ(weeks.size(), 12U);
    EXPECT_EQ(weeks.back(), (ReportPeriod{"2026-12-28", "2027-01-03", "Dec 28"}));
    EXPECT_EQ(weeks.front(), (ReportPeriod{"2026-10-12", "2026-10-18", "Oct 12"}));
    EXPECT_EQ(get_report_periods(ReportSpan::weeks, "2026-12-28").back().first_day, "2026-12-28");  // Monday

    const std::vector<ReportPeriod> months = get_report_periods(ReportSpan::months, "2024-03-31");
    ASSERT_EQ(months.size(), 12U);
    EXPECT_EQ(months.back(), (ReportPeriod{"2024-03-01", "2024-03-31", "Mar 2024"}));
    EXPECT_EQ(months[10], (ReportPeriod{"2024-02-01", "2024-02-29", "Feb 2024"}));
    EXPECT_EQ(months.front(), (ReportPeriod{"2023-04-01", "2023-04-30", "Apr 2023"}));

    for (const char* day : {"2027-13-01", "2027-02-29", "27-01-03", "2027-01-03 ", "2027/01/03", ""}) {
        SCOPED_TRACE(day);
        EXPECT_THROW(get_report_periods(ReportSpan::months, day), std::invalid_argument);
    }
}

// Purchases net of refunds by the day they happened, in History and its archive alike; payments and events
// are no sales, and a sum of cents stays one.
TEST_F(ReportsData, SalesSumTakingsAndProfitPerWeekAndMonth) {
    add({
        {1, "2026-12-28", "Purchase", bought(3, "Cola", "$1.10"), 3.30, 0.90},
        {2, "2027-01-03", "Purchase", bought(1, "Cola", "$1.10"), 1.10, 0.30},
        {3, "2026-12-27", "Purchase", bought(2, "Cola", "$1.10"), 2.20, 0.60, {}, {}, {}, true},
        {4, "2026-12-29", "Refund", "Refund of purchase 2: " + bought(1, "Cola", "$1.10"), -1.10, -0.30},
        {5, "2026-12-29", "Payment", "$20.00 added", 20.00, std::nullopt},
        {6, "2026-12-30", "Event", "Party", std::nullopt, 5.00},
        {7, "2026-10-11", "Purchase", bought(1, "Tea", "$9.99"), 9.99, 1.00, {}, {}, {}, true},
        {8, "2026-10-12", "Purchase", bought(1, "Gum", "$0.10"), 0.10, 0.05},
        {9, "2026-10-18", "Purchase", bought(1, "Gum", "$0.20"), 0.20, 0.05},
    });
    const std::vector<ReportPeriod> weeks = get_report_periods(ReportSpan::weeks, "2027-01-03");
    const std::vector<SalesSum> weekly = get_report_sales(weeks);
    ASSERT_EQ(weekly.size(), 12U);
    EXPECT_EQ(weekly[11], (SalesSum{3.30, 0.90}));
    EXPECT_EQ(weekly[10], (SalesSum{2.20, 0.60}));
    EXPECT_EQ(weekly[0], (SalesSum{0.30, 0.10}));  // row 7 lies the day before
    for (std::size_t week = 1; week < 10; ++week) {
        EXPECT_EQ(weekly[week], SalesSum{}) << week;
    }

    const std::vector<ReportPeriod> months = get_report_periods(ReportSpan::months, "2027-01-03");
    const std::vector<SalesSum> monthly = get_report_sales(months);
    EXPECT_EQ(monthly[11], (SalesSum{1.10, 0.30}));
    EXPECT_EQ(monthly[10], (SalesSum{4.40, 1.20}));
    EXPECT_EQ(monthly[8], (SalesSum{10.29, 1.10}));
    EXPECT_EQ(monthly[9], SalesSum{});
}

// An item on the books is one item under its name now, whatever it was called; a deleted one is known by
// the name its purchases gave; a refunded purchase sold nothing.
TEST_F(ReportsData, TopItemsByQuantityAndByProfitFollowTheItemNotItsName) {
    execute_sql(R"sql(INSERT INTO Items ("ID", "Name") VALUES (1, 'Cola Zero'))sql");
    add({
        {1, "2026-12-28", "Purchase", bought(2, "Cola", "$1.00"), 2.00, 0.60},
        {2, "2026-12-29", "Purchase", bought(1, "Cola Zero", "$1.00"), 1.00, 0.30, {}, {}, {}, true},
        {3, "2026-12-29", "Purchase", bought(5, "Crisps", "$0.50"), 2.50, 0.25},
        {4, "2026-12-30", "Purchase", bought(4, "Crisps", "$0.50"), 2.00, 0.20},
        {5, "2026-12-30", "Purchase", bought(1, "Cake", "$3.00"), 3.00, 1.20},
        {6, "2026-12-31", "Purchase", "written by hand", 1.00, 1.00},
        {7, "2026-10-01", "Purchase", bought(50, "Gum", "$0.10"), 5.00, 5.00},  // before the weeks
    });
    append_purchases(1, {.username = std::nullopt, .item_identifier = 1});
    append_purchases(2, {.username = std::nullopt, .item_identifier = 1});
    append_refunds(4);
    const TopItems items = get_report_items("2026-10-12", "2027-01-03");
    EXPECT_EQ(items.by_quantity,
              (std::vector<ItemFigure>{{"Crisps", 5, 0.25}, {"Cola Zero", 3, 0.90}, {"Cake", 1, 1.20}}));
    EXPECT_EQ(items.by_profit,
              (std::vector<ItemFigure>{{"Cake", 1, 1.20}, {"Cola Zero", 3, 0.90}, {"Crisps", 5, 0.25}}));
}

TEST(ReportItems, OnlyTheTenFirstAndTiesByName) {
    std::vector<ItemSaleRow> rows;
    for (int item = 0; item < 12; ++item) {
        const std::string name(1, static_cast<char>('L' - item));  // "L" down to "A"
        rows.push_back(
            {.description = bought(item < 6 ? 2 : 1, name, "$1.00"), .purchases = 1, .profit = 0.5});
    }
    rows.push_back({.description = bought(1, "A", "$1.00"), .purchases = 3, .profit = 0.25});
    const TopItems items = rank_report_items(rows);
    ASSERT_EQ(items.by_quantity.size(), 10U);
    EXPECT_EQ(items.by_quantity[0], (ItemFigure{"A", 4, 0.75}));
    EXPECT_EQ(items.by_quantity[1].name, "G");  // the five others bought twice, by name
    EXPECT_EQ(items.by_quantity[6].name, "L");
    EXPECT_EQ(items.by_quantity[7].name, "B");  // then those bought once
    EXPECT_EQ(items.by_quantity[9].name, "D");
    EXPECT_EQ(items.by_profit[0], (ItemFigure{"A", 4, 0.75}));
    EXPECT_EQ(items.by_profit[1].name, "B");
}

// Traced back from the balances now: each day ends with what the next day's first row found, a deleted
// user owes from their last row back, a guest owes nothing.
TEST_F(ReportsData, DebtDayByDayFromTheBalancesNowBackwards) {
    insert_user("ann", -3.00);  // paid 5 on the 2nd after buying 2 on the 1st
    insert_user("bob", -1.25);  // nothing in these days
    insert_user("cat", 10.00);  // credit is no debt
    add({
        {1, "2026-12-30", "Purchase", bought(1, "Tea", "$1.00"), 1.00, 0.1, "Zed Z (zed)", -1.00, -2.00,
         true},
        {2, "2027-01-01", "Purchase", bought(2, "Tea", "$1.00"), 2.00, 0.2, "Ann A (ann)", -6.00, -8.00},
        {3, "2027-01-02", "Payment", "$5.00 added", 5.00, std::nullopt, "Ann A (ann)", -8.00, -3.00},
        {4, "2027-01-02", "Purchase", bought(1, "Tea", "$1.00"), 1.00, 0.1},  // a guest's
        {5, "2026-12-31", "Purchase", bought(1, "Tea", "$0.10"), 0.10, 0.0, "Cat C (cat)", 10.10, 10.00},
    });
    EXPECT_EQ(get_report_debt("2026-12-29", "2027-01-03"), (std::vector<DebtDay>{
                                                               {"2026-12-29", 6.00 + 1.25 + 1.00},
                                                               {"2026-12-30", 6.00 + 1.25 + 2.00},
                                                               {"2026-12-31", 6.00 + 1.25},
                                                               {"2027-01-01", 8.00 + 1.25},
                                                               {"2027-01-02", 3.00 + 1.25},
                                                               {"2027-01-03", 3.00 + 1.25},
                                                           }));
}

TEST_F(ReportsData, LossesPerMonthAndTheirRateOfTheSales) {
    const std::vector<ReportPeriod> months = get_report_periods(ReportSpan::months, "2027-01-03");
    std::vector<SalesSum> sales(12);
    sales[11] = {8.00, 2.00};
    sales[10] = {0.00, 0.00};
    // No count yet: no losses, and a rate where anything was sold.
    std::vector<MonthLoss> none = get_report_losses(months, sales);
    ASSERT_EQ(none.size(), 12U);
    EXPECT_EQ(none[11], (MonthLoss{0.0, 0.0}));
    EXPECT_EQ(none[10], (MonthLoss{0.0, std::nullopt}));

    add_stock_counts({{"2027-01-02", -1.50},
                      {"2027-01-03", -0.70},
                      {"2027-01-03", 0.20},
                      {"2026-12-05", -0.40},
                      {"2025-12-31", -9.00}});
    const std::vector<MonthLoss> losses = get_report_losses(months, sales);
    EXPECT_EQ(losses[11], (MonthLoss{2.00, 0.25}));
    EXPECT_EQ(losses[10], (MonthLoss{0.40, std::nullopt}));
    EXPECT_EQ(losses[0], (MonthLoss{0.0, std::nullopt}));  // the count a year ago is before the months
}

// The whole window's figures at once; the date index is what they read History by.
TEST_F(ReportsData, AllReportsOfASpanAndTheIndexTheyUse) {
    add({{1, "2027-01-02", "Purchase", bought(2, "Cola", "$1.10"), 2.20, 0.60}});
    const Reports reports = get_reports(ReportSpan::months, "2027-01-03");
    EXPECT_EQ(reports.sales.back(), (SalesSum{2.20, 0.60}));
    EXPECT_EQ(reports.items.by_quantity, (std::vector<ItemFigure>{{"Cola", 2, 0.60}}));
    EXPECT_EQ(reports.debt.size(), 365U - 31U + 3U);  // 2026-02-01 to 2027-01-03
    EXPECT_EQ(reports.losses.size(), 12U);
    if (books_form() == BooksForm::file) {
        Connection connection;
        Statement plan = connection.prepare(
            R"sql(EXPLAIN QUERY PLAN SELECT "Total" FROM "History" WHERE "Date" >= '2027-01-01')sql");
        std::string steps;
        while (plan.step()) {
            steps += value_text(plan.column(3)) + "\n";
        }
        EXPECT_THAT(steps, testing::HasSubstr("History by Date"));
    }
}

// Only the purchases recorded as the user's, newest first, fifty at most: a row whose User text names the
// user but whose record names another is not theirs, and a deleted user's are no one's.
TEST_F(ReportsData, MyPurchasesAreTheUsersOwnByRecordNeverByName) {
    insert_user("ann", -1.00);
    insert_user("bob");
    execute_sql(R"sql(INSERT INTO Items ("ID", "Name") VALUES (1, 'Cola Zero'))sql");
    std::vector<HistoryRow> rows;
    for (int id = 1; id <= 55; ++id) {
        rows.push_back({id, "2026-12-01", "Purchase", bought(id, "Cola", "$1.00"), id * 1.0, 0.1,
                        "Ann A (ann)", 0.0, -1.0 * id, id <= 20});
    }
    rows.push_back(
        {56, "2026-12-02", "Purchase", bought(1, "Tea", "$2.00"), 2.00, 0.1, "Ann A (ann)", 0, -2});
    add(rows);
    for (int id = 1; id <= 55; ++id) {
        append_purchases(id, {.username = "ann",
                              .item_identifier = id == 55 ? std::optional<std::int64_t>(1) : std::nullopt});
    }
    append_purchases(56, {.username = "bob", .item_identifier = std::nullopt});

    const std::vector<UserPurchase> ann = get_user_purchases("ann");
    ASSERT_EQ(ann.size(), 50U);
    EXPECT_EQ(ann[0].item, "Cola Zero");  // the item's name now
    EXPECT_EQ(ann[0].quantity, 55);
    EXPECT_EQ(ann[0].total, 55.0);
    EXPECT_EQ(ann[0].balance_new, -55.0);
    EXPECT_EQ(ann[1].item, "Cola");
    EXPECT_EQ(ann.back().quantity, 6);  // 1 to 5 are past the fifty; 6 to 20 come from the archive
    EXPECT_EQ(ann.back().date, "2026-12-01");

    const std::vector<UserPurchase> bob = get_user_purchases("bob");
    ASSERT_EQ(bob.size(), 1U);
    EXPECT_EQ(bob[0].item, "Tea");

    delete_entry_table("Users", "Username", std::string("ann"));
    insert_user("ann");
    EXPECT_TRUE(get_user_purchases("ann").empty());
    EXPECT_TRUE(get_user_purchases("nobody").empty());
}
