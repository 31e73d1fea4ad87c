// The day's backup against the start-up: program() from its first step to the Welcome window's first wait,
// with a 150 MB database, when the day's copy is due (it is made beside the window) and when it is made
// already (only its check runs beside the window). The ratio of the two is what a backup due costs the
// start; the copy itself, made after the window is shown, is not in either figure. Also the copy alone.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
