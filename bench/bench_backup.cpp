// The day's backup against the start-up: program() from its first step to the Welcome window's first wait,
// with a 150 MB database, when the day's copy is due (it is made beside the window) and when it is made
// already (only its check runs beside the window). The ratio of the two is what a backup due costs the
// start; the copy itself, made after the window is shown, is not in either figure. Also the copy alone, and
// a purchase's writes made while the copy runs, against the same writes with no copy running (their floor).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/program.h"
#include "bench_folder.h"
#include "data/data.h"
#include "data/data_root.h"
#include "ui/window.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int database_megabytes = 150;

struct FirstWait {};  // thrown by the wait hook: the window is shown and waits for the user

Clock::time_point first_wait_at;

void stop_at_first_wait(ui::Window&) {
    first_wait_at = Clock::now();
    throw FirstWait{};
}

// Items with a picture of a megabyte each, written in one transaction; set-up only, never measured.
void fill_database() {
    sqlite3* database = nullptr;
    const std::string sql = R"sql(BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < )sql" +
                            std::to_string(database_megabytes) + R"sql()
        INSERT INTO Items ("ID", "Name", "Image") SELECT i, 'item ' || i, randomblob(1048576) FROM n;
        COMMIT;)sql";
    if (sqlite3_open(database_path().c_str(), &database) != SQLITE_OK ||
        sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(database);
        sqlite3_close(database);
        throw std::runtime_error(message);
    }
    sqlite3_close(database);
}

// One start to the first wait; the backup thread is joined as program() is left, after the time is taken.
double start_to_first_wait() {
    const Clock::time_point started = Clock::now();
    try {
        program();
    } catch (const FirstWait&) {
    }
    return std::chrono::duration<double>(first_wait_at - started).count();
}

void BM_StartupWithBackupDue(benchmark::State& state) {
    ui::set_wait_hook(stop_at_first_wait);
    for (auto _ : state) {
        fs::remove_all(backups_folder_path());
        state.SetIterationTime(start_to_first_wait());
    }
    ui::set_wait_hook(nullptr);
}
BENCHMARK(BM_StartupWithBackupDue)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_StartupWithTheDaysCopyMade(benchmark::State& state) {
    backup_database();
    ui::set_wait_hook(stop_at_first_wait);
    for (auto _ : state) {
        state.SetIterationTime(start_to_first_wait());
    }
    ui::set_wait_hook(nullptr);
}
BENCHMARK(BM_StartupWithTheDaysCopyMade)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The copy and its check alone, as the backup thread makes it.
void BM_DaysCopyAlone(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(backups_folder_path());
        state.ResumeTiming();
        backup_database();
    }
}
BENCHMARK(BM_DaysCopyAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

// A purchase's writes as the Store makes them: the stock, the balance and the History row, in one
// transaction.
void purchase(std::int64_t item, std::int64_t stock) {
    in_transaction([&] {
        set_value_table("Items", "ID", Value{item}, "Stock", Value{stock - 1});
        set_value_table("Users", "Username", Value{std::string("ann")}, "Balance",
                        Value{-1.25 * static_cast<double>(item)});
        append_history({.user = "Ann Lee (ann)",
                        .mode = "User",
                        .action = "Purchase",
                        .description = "1 x \"item\" for $1.25 each",
                        .total = 1.25,
                        .balance_old = 0.0,
                        .balance_new = -1.25,
                        .stock_old = stock,
                        .stock_new = stock - 1,
                        .profit = 0.25});
    });
}

// The half copy the day's backup writes first, "Database YYYY-MM-DD.db.partial".
fs::path day_copy_partial() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "Database %Y-%m-%d.db.partial", &local);
    return fs::path(backups_folder_path()) / name;
}

double timed_purchase(std::int64_t item) {
    const Clock::time_point started = Clock::now();
    purchase(item, 1000);
    return std::chrono::duration<double>(Clock::now() - started).count();
}

// Five purchases 20 ms apart while the day's copy runs; the iteration's time is the longest of them. Each
// one makes the copy start again, so the purchases stop and the copy is let end. The floor is the same five
// with no copy running.
void BM_PurchaseDuringTheDaysCopy(benchmark::State& state) {
    constexpr int purchases = 5;
    double longest = 0, during = 0, floor = 0;
    int made_during = 0;
    for (auto _ : state) {
        fs::remove_all(backups_folder_path());
        std::jthread copier([] { backup_database(); });
        const fs::path partial = day_copy_partial();
        while (!fs::exists(partial)) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        double iteration_longest = 0;
        for (int item = 1; item <= purchases; ++item) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const double seconds = timed_purchase(item);
            made_during += fs::exists(partial) ? 1 : 0;
            iteration_longest = std::max(iteration_longest, seconds);
            during += seconds;
        }
        copier.join();
        for (int item = 1; item <= purchases; ++item) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            floor += timed_purchase(item);
        }
        longest = std::max(longest, iteration_longest);
        state.SetIterationTime(iteration_longest);
    }
    const double count = static_cast<double>(state.iterations()) * purchases;
    state.counters["longest_during_ms"] = longest * 1e3;
    state.counters["mean_during_ms"] = during / count * 1e3;
    state.counters["floor_ms"] = floor / count * 1e3;
    state.counters["ratio"] = during / floor;
    state.counters["made_while_copying"] = made_during / count;
}
BENCHMARK(BM_PurchaseDuringTheDaysCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication application(argc, argv);
    const BenchFolder folder;
    // A computer that has been set up: start-up goes straight to the Welcome window.
    init_storage();
    set_value_setting("Launch Program Setup Wizard", false);
    fill_database();
    append_users("Ann", "Lee", "ann", "plain");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
