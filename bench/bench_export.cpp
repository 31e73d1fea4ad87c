// The three CSV exports at 10,000, 100,000 and 1,000,000 rows, each beside its floors: the History window's
// export (timed in this process, as the window runs it), the whole History with its archive
// (--export-history) and the journal (--export-journal), both timed as the program's own process, each from
// its start to the file synced and renamed into place. Two floors of the same rows: `sqlite3 -csv` writing
// them to a file that is then synced and renamed the same way, and bare SQLite's C API writing the export's
// very bytes (bench/export/export_floor.cpp), the fastest honest program doing the same visible work; its
// file is checked against the export's. Peak memory (the largest resident size) of every one of them is
// read from its process. The History of the window and the journal hold the rows themselves; the ledger
// holds 120 rows in History and the rest in its archive, as trims leave it, some of them deleted.
// sqlite3_ratio (about 0.5) is the comparison to a tool at hand, not to a floor: the shell is a general
// program that formats every value through its generic output code, slower than the C floor, which is
// the fastest honest way to these bytes. The ratio to the C floor is the program's figure.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench_folder.h"
#include "data/data.h"
#include "data/data_root.h"
#include "data/database.h"
#include "windows/history_csv.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

enum Export { history_window = 0, history_ledger = 1, journal = 2 };
constexpr std::int64_t sizes[] = {10'000, 100'000, 1'000'000};
constexpr int ledger_current_rows = 120;  // what a trim leaves in History

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

fs::path folder_of(std::int64_t rows, bool ledger) {
    return fs::current_path() / ((ledger ? "ledger-" : "rows-") + std::to_string(rows));
}

// Every kind of cell: guests with no user and no balances, a name a spreadsheet would run, one to quote,
// balances past a thousand dollars on both sides, payments and events without stocks, events' losses and
// titles that begin like formulas, descriptions with quotes.
std::string history_rows_sql(const char* table, std::int64_t first, std::int64_t last, bool archive) {
    return std::string("WITH RECURSIVE n(i) AS (SELECT ") + std::to_string(first) +
           " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(last) + ") INSERT INTO " + table +
           R"sql( ("ID", "Date", "Time", "User", "Mode", "Action", "Description", "Total", "Old Balance",
        "New Balance", "Old Stock", "New Stock", "Profit")sql" +
           (archive ? R"sql(, "Deleted", "Deleted Date", "Deleted Time")sql" : "") + R"sql()
    SELECT i, printf('2026-%02d-%02d', 1 + i % 12, 1 + i % 28), printf('%02d:%02d:%02d', i % 24, i % 60, i * 7 % 60),
        CASE i % 10 WHEN 0 THEN NULL WHEN 1 THEN '@bob Stone (bob)' WHEN 2 THEN 'Lee, Ann (ann)'
            ELSE 'Ann Lee (ann)' END,
        CASE i % 10 WHEN 0 THEN 'Guest' WHEN 9 THEN 'Admin' ELSE 'User' END,
        CASE i % 20 WHEN 9 THEN 'Payment' WHEN 19 THEN 'Event' ELSE 'Purchase' END,
        CASE i % 20 WHEN 9 THEN '$5.00 added' WHEN 19 THEN '=SUM(A1) spoiled'
            ELSE '2 x "Item ' || (i % 500) || '" for $1.25 each' END,
        CASE i % 20 WHEN 19 THEN NULL ELSE 2.5 END,
        CASE WHEN i % 10 = 0 OR i % 20 = 19 THEN NULL ELSE 1500.0 - i * 0.01 END,
        CASE WHEN i % 10 = 0 OR i % 20 = 19 THEN NULL ELSE 1497.5 - i * 0.01 END,
        CASE WHEN i % 20 IN (9, 19) THEN NULL ELSE 1000 + i % 97 END,
        CASE WHEN i % 20 IN (9, 19) THEN NULL ELSE 998 + i % 97 END,
        CASE i % 20 WHEN 9 THEN NULL WHEN 19 THEN -1234.5 ELSE 0.5 END)sql" +
           (archive ? ", i % 3 = 0, '2026-12-01', '08:00:00'" : "") + " FROM n";
}

// Names, subjects and values of every kind: typed text that would run, money and numbers of the program
// that begin with a minus, values to quote, absent values.
std::string journal_rows_sql(std::int64_t rows) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(rows) +
           R"sql() INSERT INTO Journal ("ID", "Date", "Time", "Who", "Action", "Subject", "Old Value", "New Value")
    SELECT i, printf('2026-%02d-%02d', 1 + i % 12, 1 + i % 28), printf('%02d:%02d:%02d', i % 24, i % 60, i * 7 % 60),
        CASE i % 5 WHEN 0 THEN '@ann' ELSE 'Admin' END,
        CASE i % 4 WHEN 0 THEN 'Balance Set' WHEN 1 THEN 'Stock Set' WHEN 2 THEN 'Name Set' ELSE 'Item Created' END,
        CASE i % 4 WHEN 0 THEN 'Ann Lee (ann)' WHEN 1 THEN '-Gum (ID 2)' WHEN 2 THEN 'Cola, large (ID ' || i % 50 || ')'
            ELSE 'Item ' || i || ' (ID ' || i || ')' END,
        CASE i % 4 WHEN 0 THEN '-$28.25' WHEN 1 THEN '-3' WHEN 2 THEN 'Cola' ELSE NULL END,
        CASE i % 4 WHEN 0 THEN '-$1,200.00' WHEN 1 THEN '+5' WHEN 2 THEN '=HYPERLINK("x")' ELSE NULL END
    FROM n)sql";
}

void make_books(const fs::path& folder, const std::vector<std::string>& inserts) {
    fs::create_directories(folder);
    set_data_root(folder / "Data");
    init_storage();
    {
        Connection connection;
        connection.execute("BEGIN");
        for (const std::string& insert : inserts) {
            connection.execute(insert.c_str());
        }
        connection.execute("COMMIT");
    }
    close_database();
    set_data_root(data_folder_name);
}

void fill() {
    for (const std::int64_t rows : sizes) {
        make_books(folder_of(rows, false),
                   {history_rows_sql("History", 1, rows, false), journal_rows_sql(rows)});
        make_books(folder_of(rows, true),
                   {history_rows_sql("\"History Archive\"", 1, rows - ledger_current_rows, true),
                    history_rows_sql("History", rows - ledger_current_rows + 1, rows, false)});
    }
}

struct Run {
    double seconds = 0;
    double peak_kibibytes = 0;
};

// A program run in a folder, its standard output to a file or nowhere; its time from the start to its end,
// and its peak resident memory.
Run run_program(const fs::path& folder, const std::vector<std::string>& arguments,
                const std::string& out_path) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int out = out_path.empty() ? open("/dev/null", O_WRONLY)
                                         : open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || chdir(folder.c_str()) != 0 || dup2(out, STDOUT_FILENO) < 0) {
            _exit(126);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw std::runtime_error(arguments.front() + " failed");
    }
    return {seconds_since(start), static_cast<double>(usage.ru_maxrss)};
}

void sync_and_rename(const fs::path& part, const fs::path& target) {
    const int descriptor = open(part.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0 || fsync(descriptor) != 0 || close(descriptor) != 0) {
        throw std::runtime_error("cannot sync " + part.string());
    }
    fs::rename(part, target);
    const int folder = open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(folder);
    close(folder);
}

const char* const export_sql[] = {
    R"sql(SELECT "ID", "Date", "Time", "User", "Mode", "Action", "Description", "Total", "Old Balance",
        "New Balance", "Old Stock", "New Stock", "Profit" FROM History ORDER BY "ID" DESC)sql",
    R"sql(SELECT "ID", "Date", "Time", "User", "Mode", "Action", "Description", "Total", "Old Balance",
        "New Balance", "Old Stock", "New Stock", "Profit", 0 AS "Place" FROM History UNION ALL
        SELECT "ID", "Date", "Time", "User", "Mode", "Action", "Description", "Total", "Old Balance",
        "New Balance", "Old Stock", "New Stock", "Profit", 1 + "Deleted" FROM "History Archive"
        ORDER BY 1 DESC, "Place" DESC)sql",
    R"sql(SELECT "ID", "Date", "Time", "Who", "Action", "Subject", "Old Value", "New Value" FROM Journal
        ORDER BY "ID" DESC)sql",
};
const char* const floor_kind[] = {"history", "ledger", "journal"};

// sqlite3 -csv with its heading line, to a file beside the target then synced and renamed over it.
Run run_sqlite3(const fs::path& folder, Export kind) {
    const fs::path target = folder / "sqlite3.csv";
    const fs::path part = folder / ".sqlite3.csv.part";
    Run run =
        run_program(folder, {"sqlite3", "-readonly", "-csv", "-header", "Data/Database.db", export_sql[kind]},
                    part.string());
    const Clock::time_point start = Clock::now();
    sync_and_rename(part, target);
    run.seconds += seconds_since(start);
    return run;
}

// The History window's export as the window runs it on Confirm.
double run_window_export(const fs::path& folder) {
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const Clock::time_point start = Clock::now();
    FileReplacing file("export.csv");
    write_history_csv([&file](std::string_view piece) { file.write(piece); });
    file.commit();
    const double seconds = seconds_since(start);
    close_database();  // a process starting the export afresh has none kept
    fs::current_path(before);
    return seconds;
}

bool same_files(const fs::path& first, const fs::path& second) {
    std::ifstream one(first, std::ios::binary);
    std::ifstream two(second, std::ios::binary);
    std::vector<char> a(1 << 16);
    std::vector<char> b(1 << 16);
    while (one && two) {
        one.read(a.data(), static_cast<std::streamsize>(a.size()));
        two.read(b.data(), static_cast<std::streamsize>(b.size()));
        if (one.gcount() != two.gcount() || !std::equal(a.begin(), a.begin() + one.gcount(), b.begin())) {
            return false;
        }
    }
    return one.eof() && two.eof();
}

void BM_Export(benchmark::State& state) {
    const auto kind = static_cast<Export>(state.range(0));
    const std::int64_t rows = state.range(1);
    const fs::path folder = folder_of(rows, kind == history_ledger);
    const std::string export_path = (folder / "export.csv").string();
    const std::string floor_path = (folder / "floor.csv").string();
    Run exported_total;
    Run floor_total;
    Run sqlite3_total;
    bool checked = false;
    try {
        for (auto _ : state) {
            Run exported;
            if (kind == history_window) {
                exported.seconds = run_window_export(folder);
                exported.peak_kibibytes =
                    run_program(folder, {TUCKBOOK_HISTORY_WINDOW_EXPORT, export_path}, "").peak_kibibytes;
            } else {
                exported =
                    run_program(folder,
                                {TUCKBOOK_EXECUTABLE,
                                 kind == journal ? "--export-journal" : "--export-history", export_path},
                                "");
            }
            const Run floor = run_program(
                folder, {TUCKBOOK_EXPORT_FLOOR, floor_kind[kind], "Data/Database.db", floor_path}, "");
            const Run sqlite3 = run_sqlite3(folder, kind);
            state.SetIterationTime(exported.seconds);
            if (!checked) {
                if (!same_files(export_path, floor_path)) {
                    state.SkipWithError("the floor's file is not the export's");
                    return;
                }
                checked = true;
            }
            exported_total.seconds += exported.seconds;
            exported_total.peak_kibibytes = std::max(exported_total.peak_kibibytes, exported.peak_kibibytes);
            floor_total.seconds += floor.seconds;
            floor_total.peak_kibibytes = std::max(floor_total.peak_kibibytes, floor.peak_kibibytes);
            sqlite3_total.seconds += sqlite3.seconds;
            sqlite3_total.peak_kibibytes = std::max(sqlite3_total.peak_kibibytes, sqlite3.peak_kibibytes);
        }
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floor_total.seconds / iterations * 1e3;
    state.counters["sqlite3_ms"] = sqlite3_total.seconds / iterations * 1e3;
    state.counters["ratio"] = exported_total.seconds / floor_total.seconds;
    state.counters["sqlite3_ratio"] = exported_total.seconds / sqlite3_total.seconds;
    state.counters["peak_mib"] = exported_total.peak_kibibytes / 1024;
    state.counters["floor_peak_mib"] = floor_total.peak_kibibytes / 1024;
    state.counters["sqlite3_peak_mib"] = sqlite3_total.peak_kibibytes / 1024;
    state.counters["bytes"] = static_cast<double>(fs::file_size(export_path));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const BenchFolder folder;
    for (const Export kind : {history_window, history_ledger, journal}) {
        for (const std::int64_t rows : sizes) {
            // At a million rows a run takes seconds: two are enough.
            benchmark::RegisterBenchmark("BM_Export", BM_Export)
                ->Args({kind, rows})
                ->ArgNames({"kind", "rows"})
                ->Iterations(rows >= 1'000'000 ? 2
                             : rows >= 100'000 ? 5
                                               : 20)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    fill();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
