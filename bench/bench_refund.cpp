// A refund at 10,000 items and 10,000 users, as the History window asks and confirms it: the purchase's
// row read back and its refund planned, then decided again and stock, balance, mark, History row and
// notification written in one transaction. The goal is well inside one frame (16 ms).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <variant>

#include "bench_folder.h"
#include "data/data.h"
#include "data/database.h"
#include "data/operations_entry.h"

namespace {

constexpr int count = 10'000;
constexpr int bought_item = 4217;

// User n is "user" and n in five digits.
std::string username_of(int row) {
    const std::string digits = std::to_string(row);
    return "user" + std::string(5 - digits.size(), '0') + digits;
}
const std::string buyer = username_of(bought_item);

void insert_rows(const std::string& sql, const std::function<void(Statement&, int)>& bind) {
    Connection connection;
    Transaction transaction(connection);
    Statement insert = connection.prepare(sql);
    for (int row = 1; row <= count; ++row) {
        bind(insert, row);
        insert.step();
        insert.reset();
    }
    transaction.commit();
}

void fill_database() {
    init_storage();
    const std::string hash = hash_password("secret");
    insert_rows(R"sql(INSERT INTO Users ("First Name", "Last Name", "Username", "Password", "Balance")
                      VALUES ('First', 'Last', ?1, ?2, 0.0))sql",
                [&](Statement& insert, int row) {
                    insert.bind(1, Value{username_of(row)});
                    insert.bind(2, Value{hash});
                });
    insert_rows(
        R"sql(INSERT INTO Items ("ID", "Name", "Price", "Profit", "Stock") VALUES (?1, ?2, 1.25, 0.25, 1000000))sql",
        [](Statement& insert, int row) {
            insert.bind(1, Value{std::int64_t{row}});
            insert.bind(2, Value{"Item " + std::to_string(row)});
        });
}

// One purchase of the bought item by the buyer, as the Store writes its History row and its parties.
void buy() {
    in_transaction([] {
        const std::int64_t purchase =
            append_history({.user = "First Last (" + buyer + ")",
                            .mode = "User",
                            .action = "Purchase",
                            .description = "1 x \"Item " + std::to_string(bought_item) + "\" for $1.25 each",
                            .total = 1.25,
                            .balance_old = 0.0,
                            .balance_new = -1.25,
                            .stock_old = 1'000'000,
                            .stock_new = 999'999,
                            .profit = 0.25});
        append_purchases(purchase, {.username = buyer, .item_identifier = bought_item});
    });
}

Value newest_history_identifier() {
    Connection connection;
    Statement last = connection.prepare(R"sql(SELECT MAX("ID") FROM History)sql");
    last.step();
    return last.column(0);
}

void refund_one_purchase(benchmark::State& state) {
    const BenchFolder folder;
    fill_database();
    for (auto _ : state) {
        state.PauseTiming();
        buy();
        const Value purchase = newest_history_identifier();
        state.ResumeTiming();
        const RefundDecision decision = plan_refund({purchase});
        if (!std::holds_alternative<PurchaseRefunded>(refund_purchase(std::get<RefundPlan>(decision)))) {
            state.SkipWithError("the refund was refused");
        }
    }
}
BENCHMARK(refund_one_purchase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
