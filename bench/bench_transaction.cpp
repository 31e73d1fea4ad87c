// A purchase's three writes (stock, balance, History row) as the Store makes them, in one transaction,
// side by side with the same three writes each committed on its own, on the same database of 10,000 items.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "bench_folder.h"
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

HistoryEntry purchase_row(double balance, std::int64_t stock) {
    return {.user = "Ann Lee (ann)",
            .mode = "User",
            .action = "Purchase",
            .description = "1 x \"Item\" for $1.25 each",
            .total = 1.25,
            .balance_old = balance,
            .balance_new = round_to_cents(balance - 1.25),
            .stock_old = stock,
            .stock_new = stock - 1,
            .profit = 0.1};
}

void purchase_one_transaction_against_three_commits(benchmark::State& state) {
    const BenchFolder folder;
    fill_database();
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> one_transaction{0}, three_commits{0};
    StoreState store;
    store.username = "ann";
    store.mode = "user";
    store.name_first = "Ann";
    store.name_last = "Lee";
    store.money = 100000.0;
    std::int64_t stock = 1'000'000;
    for (auto _ : state) {
        const std::int64_t item = stock % item_count + 1;
        const auto start = Clock::now();
        write_store_purchase(store, store_item(item, stock), 1);
        const auto middle = Clock::now();
        set_value_table("Items", "ID", item, "Stock", stock - 1);
        set_value_table("Users", "Username", std::string("ann"), "Balance",
                        round_to_cents(store.money - 1.25));
        append_history(purchase_row(store.money, stock));
        const auto end = Clock::now();
        store.money = round_to_cents(store.money - 1.25);
        --stock;
        one_transaction += middle - start;
        three_commits += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["one_transaction_us"] = one_transaction.count() / iterations * 1e6;
    state.counters["three_commits_us"] = three_commits.count() / iterations * 1e6;
    state.counters["ratio"] = one_transaction.count() / three_commits.count();
}
BENCHMARK(purchase_one_transaction_against_three_commits)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
