// A purchase's four writes (stock, balance, History row, whose purchase of which item) as the Store makes
// them, in one transaction, side by side with its floor: the same four as raw SQLite statements (an UPDATE,
// an UPDATE and two INSERTs) in one transaction on a bare connection, opened and kept as the program's own
// is, on the same database of 10,000 items.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "bench_folder.h"
#include "bench_sqlite.h"
#include "data/data.h"
#include "store/store.h"

namespace {

constexpr std::int64_t item_count = 10'000;

void fill_database() {
    init_storage();
    append_users("Ann", "Lee", "ann", "plain");
    set_value_table("Users", "Username", std::string("ann"), "Balance", 100000.0);
    in_transaction([] {
        for (std::int64_t item = 1; item <= item_count; ++item) {
            append_items();
            set_value_table("Items", "ID", item, "Price", 1.25);
            set_value_table("Items", "ID", item, "Stock", std::int64_t{1'000'000});
        }
    });
}

Row store_item(std::int64_t id, std::int64_t stock) {
    return {Value{id}, Value{std::string("Item")}, Value{1.25}, Value{stock}, Value{}, Value{0.1}};
}

// The floor: a bare kept connection, BEGIN, UPDATE the stock, UPDATE the balance, INSERT the History row
// and the purchase's parties, COMMIT.
void raw_purchase(std::int64_t item, std::int64_t stock, double balance) {
    sqlite3* database = bench::kept_floor_connection("Data/Database.db");
    sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    bench::step_bound(database,
                      "UPDATE Items SET \"Stock\" = CAST(?1 AS INTEGER) WHERE \"ID\" = CAST(?2 AS INTEGER)",
                      {static_cast<double>(stock - 1), static_cast<double>(item)});
    bench::step_bound(database, "UPDATE Users SET \"Balance\" = ?1 WHERE \"Username\" = 'ann'",
                      {round_to_cents(balance - 1.25)});
    bench::step_bound(
        database,
        R"sql(INSERT INTO History ("Date", "Time", "User", "Mode", "Action", "Description", "Total",
                                        "Old Balance", "New Balance", "Old Stock", "New Stock", "Profit")
                     VALUES ('2024-01-01', '12:00:00', 'Ann Lee (ann)', 'User', 'Purchase',
                             '1 x "Item" for $1.25 each', 1.25, ?1, ?2, CAST(?3 AS INTEGER),
                             CAST(?4 AS INTEGER), 0.1))sql",
        {balance, round_to_cents(balance - 1.25), static_cast<double>(stock),
         static_cast<double>(stock - 1)});
    bench::step_bound(database,
                      R"sql(INSERT INTO Purchases ("Purchase ID", "Username", "Item ID")
                     VALUES (last_insert_rowid(), 'ann', CAST(?1 AS INTEGER)))sql",
                      {static_cast<double>(item)});
    if (sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::abort();
    }
}

void purchase_one_transaction_against_raw_floor(benchmark::State& state) {
    const BenchFolder folder;
    fill_database();
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> one_transaction{0}, floor{0};
    StoreState store;
    store.username = "ann";
    store.mode = Mode::user;
    store.name_first = "Ann";
    store.name_last = "Lee";
    store.money = 100000.0;
    std::int64_t stock = 1'000'000;
    for (auto _ : state) {
        const std::int64_t item = stock % item_count + 1;
        const auto start = Clock::now();
        write_store_purchase(store, store_item(item, stock), 1);
        const auto middle = Clock::now();
        store.money = round_to_cents(store.money - 1.25);
        raw_purchase(item, stock - 1, store.money);
        const auto end = Clock::now();
        store.money = round_to_cents(store.money - 1.25);
        --stock;
        --stock;
        one_transaction += middle - start;
        floor += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["one_transaction_us"] = one_transaction.count() / iterations * 1e6;
    state.counters["floor_us"] = floor.count() / iterations * 1e6;
    state.counters["ratio"] = one_transaction.count() / floor.count();
}
BENCHMARK(purchase_one_transaction_against_raw_floor)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
