// The Reports over 1,000,000 History rows: ten years of a busy club's sales (274 rows a day, all but the
// newest 400 in the archive, as the panel's trims leave them), read for the last 12 weeks or 12 months.
// Each report's figures beside a floor that reads the same rows of the same days with raw SQL and sums
// nothing, and the whole window opened until it waits with its first chart drawn. The rows are made once
// per run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QDialog>
#include <QTest>
#include <cstdlib>
#include <string>

#include "bench_sqlite.h"
#include "bench_windows.h"
#include "data/data.h"
#include "data/reports.h"
#include "windows/windows.h"

namespace {

constexpr int row_count = 1'000'000;
constexpr int current_rows = 400;  // the rest are archived
constexpr int days = 3650;
constexpr int users = 200;
constexpr int items = 100;
constexpr const char* today = "2027-01-03";

void check(int code, sqlite3* database) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) {
        std::fprintf(stderr, "bench_reports: %s\n", sqlite3_errmsg(database));
        std::abort();
    }
}

sqlite3_stmt* prepare(sqlite3* database, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(database, sql, -1, &statement, nullptr), database);
    return statement;
}

void fill_books() {
    init_storage();
    sqlite3* database = nullptr;
    check(sqlite3_open("Data/Database.db", &database), database);
    check(sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr), database);
    sqlite3_stmt* user = prepare(database, R"sql(INSERT INTO Users ("First Name", "Last Name", "Username",
    "Password", "Balance") VALUES ('User', ?1, ?2, 'plain', ?3))sql");
    double balances[users] = {};
    for (int number = 0; number < users; ++number) {
        balances[number] = 20.0;
    }
    sqlite3_stmt* item = prepare(database, R"sql(INSERT INTO Items ("ID", "Name", "Price", "Profit", "Stock")
    VALUES (?1, ?2, 1.25, 0.4, 1000))sql");
    for (int number = 1; number <= items; ++number) {
        sqlite3_bind_int(item, 1, number);
        const std::string name = "Item " + std::to_string(number);
        sqlite3_bind_text(item, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(item), database);
        sqlite3_reset(item);
    }
    const char* columns = R"sql("ID", "Date", "Time", "User", "Mode", "Action", "Description", "Total",
    "Old Balance", "New Balance", "Old Stock", "New Stock", "Profit")sql";
    sqlite3_stmt* current =
        prepare(database, (std::string("INSERT INTO History (") + columns +
                           ") VALUES (?1, ?2, ?3, ?4, 'User', ?5, ?6, ?7, ?8, ?9, NULL, NULL, ?10)")
                              .c_str());
    sqlite3_stmt* archived = prepare(
        database,
        (std::string(R"sql(INSERT INTO "History Archive" ("ID", "Date", "Time", "User", "Mode", "Action",
    "Description", "Total", "Old Balance", "New Balance", "Old Stock", "New Stock", "Profit", "Deleted",
    "Deleted Date", "Deleted Time"))sql") +
         " VALUES (?1, ?2, ?3, ?4, 'User', ?5, ?6, ?7, ?8, ?9, NULL, NULL, ?10, 0, '2027-01-03', '00:00:00')")
            .c_str());
    sqlite3_stmt* purchase =
        prepare(database,
                R"sql(INSERT INTO Purchases ("Purchase ID", "Username", "Item ID") VALUES (?1, ?2, ?3))sql");
    const QDate last = QDate::fromString(QString::fromLatin1(today), Qt::ISODate);
    for (int row = 0; row < row_count; ++row) {
        const int back = days - 1 - static_cast<int>(static_cast<long long>(row) * days / row_count);
        const std::string date = last.addDays(-back).toString(Qt::ISODate).toStdString();
        const int who = static_cast<int>((static_cast<long long>(row) * 7919) % users);
        const std::string username = "user" + std::to_string(who);
        const std::string name = "User " + username + " (" + username + ")";
        const bool payment = row % 13 == 0;
        const int quantity = 1 + row % 3;
        const int number = 1 + (row * 31) % items;
        const double total = payment ? 20.0 : 1.25 * quantity;
        const double old_balance = balances[who];
        balances[who] = payment ? old_balance + total : old_balance - total;
        sqlite3_stmt* insert = row >= row_count - current_rows ? current : archived;
        sqlite3_bind_int(insert, 1, row + 1);
        sqlite3_bind_text(insert, 2, date.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, "12:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, payment ? "Payment" : "Purchase", -1, SQLITE_STATIC);
        const std::string description =
            payment ? "$20.00 added"
                    : std::to_string(quantity) + " x \"Item " + std::to_string(number) + "\" for $1.25 each";
        sqlite3_bind_text(insert, 6, description.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 7, total);
        sqlite3_bind_double(insert, 8, old_balance);
        sqlite3_bind_double(insert, 9, balances[who]);
        if (payment) {
            sqlite3_bind_null(insert, 10);
        } else {
            sqlite3_bind_double(insert, 10, 0.4 * quantity);
        }
        check(sqlite3_step(insert), database);
        sqlite3_reset(insert);
        if (!payment) {
            sqlite3_bind_int(purchase, 1, row + 1);
            sqlite3_bind_text(purchase, 2, username.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(purchase, 3, number);
            check(sqlite3_step(purchase), database);
            sqlite3_reset(purchase);
        }
    }
    for (int number = 0; number < users; ++number) {
        const std::string username = "user" + std::to_string(number);
        sqlite3_bind_text(user, 1, username.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(user, 2, username.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(user, 3, balances[number]);
        check(sqlite3_step(user), database);
        sqlite3_reset(user);
    }
    for (sqlite3_stmt* statement : {user, item, current, archived, purchase}) {
        sqlite3_finalize(statement);
    }
    check(sqlite3_exec(database, "COMMIT; ANALYZE", nullptr, nullptr, nullptr), database);
    sqlite3_close(database);
}

ReportSpan span_of(const benchmark::State& state) {
    return state.range(0) == 0 ? ReportSpan::weeks : ReportSpan::months;
}

// Everything the window shows for the span: the sales, the top items, the debt of every day, the losses.
void BM_ReportsFigures(benchmark::State& state) {
    std::size_t days_traced = 0;
    for (auto _ : state) {
        const Reports reports = get_reports(span_of(state), today);
        days_traced = reports.debt.size();
        benchmark::DoNotOptimize(reports.sales.data());
    }
    state.counters["days"] = static_cast<double>(days_traced);
}

// Each report apart, over the last 12 months: the sales, the top items, the debt.
void BM_ReportsPart(benchmark::State& state) {
    const std::vector<ReportPeriod> months = get_report_periods(ReportSpan::months, today);
    for (auto _ : state) {
        switch (state.range(0)) {
            case 0:
                benchmark::DoNotOptimize(get_report_sales(months).data());
                break;
            case 1:
                benchmark::DoNotOptimize(get_report_items(months.front().first_day, today).by_profit.data());
                break;
            default:
                benchmark::DoNotOptimize(get_report_debt(months.front().first_day, today).data());
                break;
        }
    }
}

// The floor: the rows of the same days that the reports read (the sales, the purchases with their items,
// the balances), stepped through with raw SQL, each value read once and nothing summed.
void BM_ReportsFloor(benchmark::State& state) {
    const std::vector<ReportPeriod> periods = get_report_periods(span_of(state), today);
    const std::string first = periods.front().first_day;
    sqlite3* database = bench::kept_floor_connection("Data/Database.db");
    static sqlite3_stmt* read = nullptr;
    if (read == nullptr) {
        read = prepare(database, R"sql(SELECT h."Date", h."Action", h."Total", h."Profit", h."Description",
    h."User", h."Old Balance", h."New Balance", p."Item ID", i."Name"
FROM "History Archive" h LEFT JOIN Purchases p ON p."Purchase ID" = h."ID" LEFT JOIN Items i ON i."ID" = p."Item ID"
WHERE h."Date" >= ?1 AND h."Date" <= ?2
UNION ALL
SELECT h."Date", h."Action", h."Total", h."Profit", h."Description",
    h."User", h."Old Balance", h."New Balance", p."Item ID", i."Name"
FROM History h LEFT JOIN Purchases p ON p."Purchase ID" = h."ID" LEFT JOIN Items i ON i."ID" = p."Item ID"
WHERE h."Date" >= ?1 AND h."Date" <= ?2)sql");
    }
    std::int64_t rows = 0;
    for (auto _ : state) {
        sqlite3_bind_text(read, 1, first.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(read, 2, today, -1, SQLITE_STATIC);
        rows = 0;
        double seen = 0;
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int column = 0; column < 10; ++column) {
                seen += static_cast<double>(sqlite3_column_bytes(read, column));
            }
            ++rows;
        }
        sqlite3_reset(read);
        benchmark::DoNotOptimize(seen);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The window, from its call until it waits with the weekly sales drawn; then its closing.
void BM_ReportsWindowOpen(benchmark::State& state) {
    set_reports_day(std::string(today));
    bench::measure_opening(state, window_reports);
}

// One chart of the last 12 months opened in the window, from its key until the window waits again with the
// chart drawn: the monthly sales (Right, from the weekly ones), then, after Right untimed, the top items,
// the debt and the losses.
void BM_ReportsWindowChart(benchmark::State& state) {
    set_reports_day(std::string(today));
    const Qt::Key keys[] = {Qt::Key_Right, Qt::Key_2, Qt::Key_4, Qt::Key_5};
    const Qt::Key timed = keys[state.range(0)];
    for (auto _ : state) {
        int step = state.range(0) == 0 ? 1 : 0;
        bench::Clock::time_point start;
        bench::next_move = [&](ui::Window& window) {
            switch (step++) {
                case 0:
                    QTest::keyClick(window.dialog(), Qt::Key_Right);
                    break;
                case 1:
                    start = bench::Clock::now();
                    QTest::keyClick(window.dialog(), timed);
                    break;
                default:
                    state.SetIterationTime(bench::seconds_since(start));
                    QTest::keyClick(window.dialog(), Qt::Key_Escape);
                    break;
            }
        };
        bench::run_window(window_reports);
    }
}

}  // namespace

BENCHMARK(BM_ReportsFigures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportsPart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportsFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportsWindowOpen)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportsWindowChart)
    ->DenseRange(0, 3)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::run_benchmarks(argc, argv, fill_books);
}
