// Data store benchmarks. The program runs in a temporary folder of its own, with a database that holds
// 10,000 items, and compares a purchase's three writes (an UPDATE, an UPDATE and an INSERT, each its own
// commit) with the same three as bare SQLite commits on the same file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "bench_folder.h"
#include "bench_sqlite.h"
#include "data/data.h"

namespace {

constexpr int item_count = 10'000;
const char* const database_file = "Data/Database.db";

// Runs SQL on a connection of its own; set-up only, never measured.
void execute(const std::string& sql) {
    sqlite3* database = nullptr;
    if (sqlite3_open(database_file, &database) != SQLITE_OK ||
        sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(database);
        sqlite3_close(database);
        throw std::runtime_error(message);
    }
    sqlite3_close(database);
}

void fill_database() {
    init_directory();
    init_users();
    init_items();
    init_notifications();
    init_history();
    init_journal();
    std::string sql = "BEGIN;";
    for (int item = 1; item <= item_count; ++item) {
        const std::string number = std::to_string(item);
        sql +=
            "INSERT INTO Items (\"ID\", \"Name\", \"Price\", \"Profit\", \"Stock\", \"Barcode\") VALUES (" +
            number + ", 'Item " + number + "', " + std::to_string(0.25 + item % 400 * 0.05) +
            ", 0.1, 1000000, " + (item % 3 == 0 ? "NULL" : "'0" + number + "'") + ");";
    }
    sql += R"sql(INSERT INTO Users ("First Name", "Last Name", "Username", "Password", "Balance")
                 VALUES ('Ann', 'Lee', 'ann', 'plain', 100000.0);
                 INSERT INTO History ("Date", "Time", "Mode", "Action", "Description")
                 VALUES ('2024-01-01', '12:00:00', 'Admin', 'Event', 'Start');
                 COMMIT;)sql";
    execute(sql);
}

void money_to_text(benchmark::State& state) {
    double value = -1234567.891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert_money(value));
        value += 0.37;
    }
}
BENCHMARK(money_to_text);

void money_from_text(benchmark::State& state) {
    const std::string_view text = "$1,234,567.891";
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert_money(text));
    }
}
BENCHMARK(money_from_text);

void store_items_read_and_reshape(benchmark::State& state) {
    for (auto _ : state) {
        const Rows shown = clean_items_store(get_data_items());
        if (shown.size() != item_count) {
            state.SkipWithError("unexpected item count");
        }
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(store_items_read_and_reshape)->Unit(benchmark::kMillisecond);

// The floor: one statement with its values bound and committed (autocommit) on a connection kept open, as
// the program keeps its own, as bare as SQLite allows.
void bare_commit(const char* sql, std::initializer_list<double> values) {
    bench::step_bound(bench::kept_floor_connection(database_file), sql, values);
}

// The History row a purchase appends, every column filled as the purchase fills it.
constexpr const char* bare_history_insert =
    R"sql(INSERT INTO History ("Date", "Time", "User", "Mode", "Action", "Description", "Total",
                             "Old Balance", "New Balance", "Old Stock", "New Stock", "Profit")
          VALUES ('2024-01-01', '12:00:00', 'Ann Lee (ann)', 'User', 'Purchase', '1 x "Item" for $1.50 each',
                  ?1, ?2, ?3, CAST(?4 AS INTEGER), CAST(?5 AS INTEGER), ?6))sql";

// The purchase's three writes, each its own commit, against three bare commits. Both wait on the disk's
// syncs, which are most of the time, so the ratio sits near 1 and moves with the disk's load.
void purchase_writes_against_floor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> purchase{0}, floor{0};
    std::int64_t stock = 1'000'000;
    double balance = 100000.0;
    bool floor_first = false;
    for (auto _ : state) {
        const std::int64_t item = stock % item_count + 1;
        const auto program_writes = [&] {
            const auto start = Clock::now();
            set_value_table("Items", "ID", item, "Stock", stock - 1);
            set_value_table("Users", "Username", std::string("ann"), "Balance", balance - 1.5);
            append_history({.user = "Ann Lee (ann)",
                            .mode = "User",
                            .action = "Purchase",
                            .description = "1 x \"Item\" for $1.50 each",
                            .total = 1.5,
                            .balance_old = balance,
                            .balance_new = balance - 1.5,
                            .stock_old = stock,
                            .stock_new = stock - 1,
                            .profit = 0.1});
            return Clock::now() - start;
        };
        const auto floor_writes = [&] {
            const auto start = Clock::now();
            bare_commit("UPDATE Items SET \"Stock\" = CAST(?1 AS INTEGER) WHERE \"ID\" = 1",
                        {static_cast<double>(stock)});
            bare_commit("UPDATE Users SET \"Balance\" = ?1 WHERE \"Username\" = 'ann'", {balance});
            bare_commit(bare_history_insert, {1.5, balance, balance - 1.5, static_cast<double>(stock),
                                              static_cast<double>(stock - 1), 0.1});
            return Clock::now() - start;
        };
        // Each goes first every other time: a commit's syncs cost more right after another's writes.
        std::chrono::duration<double> program_time{0};
        std::chrono::duration<double> floor_time{0};
        if (floor_first) {
            floor_time = floor_writes();
            program_time = program_writes();
        } else {
            program_time = program_writes();
            floor_time = floor_writes();
        }
        floor_first = !floor_first;
        const auto start = Clock::time_point{};
        const auto middle = start + std::chrono::duration_cast<Clock::duration>(program_time);
        const auto end = middle + std::chrono::duration_cast<Clock::duration>(floor_time);
        purchase += middle - start;
        floor += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
        --stock;
        balance -= 1.5;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["purchase_us"] = purchase.count() / iterations * 1e6;
    state.counters["floor_us"] = floor.count() / iterations * 1e6;
    state.counters["ratio"] = purchase.count() / floor.count();
}
BENCHMARK(purchase_writes_against_floor)->UseManualTime()->Unit(benchmark::kMicrosecond);

void clean_history_at_500_rows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        execute(R"sql(BEGIN; DELETE FROM History; DELETE FROM "History Archive";
            WITH RECURSIVE counter(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM counter WHERE n < 500)
            INSERT INTO History ("Date", "Time", "Mode", "Action", "Description", "Profit")
            SELECT '2024-01-01', '12:00:00', 'User', 'Purchase', 'row', 0.1 FROM counter; COMMIT;)sql");
        state.ResumeTiming();
        if (!clean_history()) {
            state.SkipWithError("nothing was trimmed");
        }
    }
}
BENCHMARK(clean_history_at_500_rows)->Unit(benchmark::kMicrosecond);

// A log that grew to 100,000 rows (a trim that never ran): all but the newest 120 move to the archive in
// one transaction, and the file gives the pages back. Goal: well under a second.
void clean_history_of_100000_rows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        execute(R"sql(BEGIN; DELETE FROM History; DELETE FROM "History Archive";
            WITH RECURSIVE counter(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM counter WHERE n < 100000)
            INSERT INTO History ("Date", "Time", "User", "Mode", "Action", "Description", "Total",
                                 "Old Balance", "New Balance", "Old Stock", "New Stock", "Profit")
            SELECT '2024-01-01', '12:00:00', 'Ann Lee (ann)', 'User', 'Purchase',
                   '2 x "Item ' || n || '" for $1.50 each', 3.0, 100.0, 97.0, 50, 48, 0.5 FROM counter;
            COMMIT;)sql");
        state.ResumeTiming();
        if (!clean_history()) {
            state.SkipWithError("nothing was trimmed");
        }
    }
}
BENCHMARK(clean_history_of_100000_rows)->Iterations(5)->Unit(benchmark::kMillisecond);

void append_notifications_payment_merge(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        execute(R"sql(DELETE FROM Notifications; INSERT INTO Notifications ("Username", "Priority", "Message")
                      VALUES ('ann', 1, '$5.00 has been added to your balance.');)sql");
        state.ResumeTiming();
        append_notifications("ann", 1, 2.0);  // a second payment: merged into one balance message
    }
}
BENCHMARK(append_notifications_payment_merge)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const BenchFolder folder;
    fill_database();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
