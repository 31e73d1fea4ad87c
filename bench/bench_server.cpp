// The books on a PostgreSQL server beside the file, in one run: a purchase (its round trips counted from
// libpq's own trace of the messages, its time against the same purchase on Database.db with its fsync),
// the Store opened at 10,000 items from the server against a raw libpq read of the same columns into a
// plain table view, and four counters buying at once. The server is the one TUCKBOOK_BENCH_DATABASE_URL
// (or TUCKBOOK_TEST_DATABASE_URL) names, best over a Unix socket; without one the program says so and
// measures nothing. The books live in a schema of their own, dropped at the end.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <QTableView>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_floor_tables.h"
#include "bench_windows.h"
#include "data/books_server.h"
#include "data/data.h"
#include "data/database.h"
#include "data/flat_rows.h"
#include "data/operations.h"
#include "store/store.h"
#include "windows/windows.h"

namespace {

constexpr int item_count = 10'000;
constexpr int counters = 4;
constexpr auto counters_run_for = std::chrono::seconds(3);

using bench::Clock;
using bench::seconds_since;

struct Servers {
    std::string base;   // as given
    std::string books;  // with the benchmark's schema first on the search path
    std::string schema;
};
Servers& servers() {
    static Servers chosen;
    return chosen;
}

std::string with_schema(const std::string& base, const std::string& schema) {
    if (base.starts_with("postgres")) {
        return base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
    }
    return base + " options='-csearch_path=" + schema + "'";
}

void use_server() {
    choose_books_server(servers().books);
}
void use_file() {
    choose_books_server(std::nullopt);
}

void execute(const std::string& sql) {
    Connection connection;
    connection.execute(sql.c_str());
}

// The same books in both forms: ten users with a large balance, and 10,000 items with a large stock.
void fill_books() {
    const std::string users =
        R"sql(INSERT INTO Users ("First Name", "Last Name", "Username", "Password", "Balance", "Ask Log Out")
SELECT 'User', 'Number ' || n, 'user' || n, 'plain', 1000000.0, 0 FROM generate_series(0, 9) AS n)sql";
    const std::string items = R"sql(INSERT INTO Items ("ID", "Name", "Price", "Profit", "Stock", "Barcode")
SELECT n, 'Item ' || lpad(n::text, 5, '0'), 1.25, 0.25, 100000000, 'BC' || lpad(n::text, 5, '0')
FROM generate_series(1, 10000) AS n)sql";
    use_server();
    execute(users);
    execute(items);
    use_file();
    init_storage();
    Connection connection;
    Transaction transaction(connection);
    for (int user = 0; user < 10; ++user) {
        Statement insert = connection.prepare(
            R"sql(INSERT INTO Users ("First Name", "Last Name", "Username", "Password", "Balance", "Ask Log Out")
VALUES ('User', ?1, ?2, 'plain', 1000000.0, 0))sql");
        insert.bind(1, "Number " + std::to_string(user));
        insert.bind(2, "user" + std::to_string(user));
        insert.step();
    }
    Statement insert = connection.prepare(
        R"sql(INSERT INTO Items ("ID", "Name", "Price", "Profit", "Stock", "Barcode")
VALUES (?1, ?2, 1.25, 0.25, 100000000, ?3))sql");
    for (int item = 1; item <= item_count; ++item) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%05d", item);
        insert.bind(1, std::int64_t{item});
        insert.bind(2, std::string("Item ") + digits);
        insert.bind(3, std::string("BC") + digits);
        insert.step();
        insert.reset();
    }
    transaction.commit();
}

void buy(int user, std::int64_t item) {
    const Outcome<PurchaseDone> outcome = purchase_item({.buyer = Buyer::user,
                                                         .username = "user" + std::to_string(user),
                                                         .item_identifier = item,
                                                         .quantity = 1});
    if (!std::holds_alternative<PurchaseDone>(outcome)) {
        std::abort();
    }
}

// How many times the client waits for the server's answer during one purchase: libpq's trace of the
// messages, each line sent by the client (F) or the server (B), turns from F to B once a round trip.
int count_round_trips() {
    use_server();
    buy(0, 1);  // the statements prepared on the connection first, as at a counter that has sold once
    Connection connection;
    PGconn* server = connection.server_handle();
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* trace = open_memstream(&buffer, &size);
    PQtrace(server, trace);
    PQsetTraceFlags(server, PQTRACE_SUPPRESS_TIMESTAMPS);
    buy(0, 2);
    PQuntrace(server);
    std::fclose(trace);
    std::istringstream lines(std::string(buffer, size));
    std::free(buffer);
    int trips = 0;
    char last = ' ';
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            continue;
        }
        const char side = line.front();
        if (side == 'B' && last == 'F') {
            ++trips;
        }
        last = side;
    }
    return trips;
}

// A purchase on the server, then as many on the file with its fsync, each timed alone.
void BM_ServerPurchaseAgainstFile(benchmark::State& state) {
    const int trips = count_round_trips();
    use_server();
    double server_seconds = 0;
    std::int64_t item = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        buy(1, item % item_count + 1);
        const double seconds = seconds_since(start);
        state.SetIterationTime(seconds);
        server_seconds += seconds;
        ++item;
    }
    use_file();
    buy(1, 1);
    double file_seconds = 0;
    for (std::int64_t purchase = 0; purchase < item; ++purchase) {
        const Clock::time_point start = Clock::now();
        buy(1, purchase % item_count + 1);
        file_seconds += seconds_since(start);
    }
    use_server();
    const double count = static_cast<double>(item);
    state.counters["round_trips"] = trips;
    state.counters["server_us"] = server_seconds / count * 1e6;
    state.counters["file_us"] = file_seconds / count * 1e6;
    state.counters["ratio"] = server_seconds / file_seconds;
    std::printf(
        "purchase: %d round trips (goal at most 3); %.1f us on the server, %.1f us on the file: %.2f x "
        "(goal at most 2 x)\n",
        trips, server_seconds / count * 1e6, file_seconds / count * 1e6, server_seconds / file_seconds);
}

// The floor: the Store's columns of every item read with one libpq query (as text, the default) into the
// floor's flat cells, shown in the plain table view and painted, then closed.
bench::FlatCells read_server_cells(PGconn* server) {
    PGresult* result =
        PQexec(server, R"sql(SELECT "ID", "Name", "Price", "Stock" FROM "Items" ORDER BY "ID")sql");
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        std::cerr << PQerrorMessage(server);
        std::abort();
    }
    const int rows = PQntuples(result);
    bench::FlatCells cells;
    cells.integer_columns = 2;
    cells.amount_columns = 1;
    cells.text_columns = 1;
    cells.integers.reserve(static_cast<std::size_t>(rows) * 2);
    cells.amounts.reserve(static_cast<std::size_t>(rows));
    cells.text_offsets.reserve(static_cast<std::size_t>(rows) + 1);
    for (int row = 0; row < rows; ++row) {
        cells.integers.push_back(std::strtoll(PQgetvalue(result, row, 0), nullptr, 10));
        cells.text_offsets.push_back(static_cast<std::uint32_t>(cells.text.size()));
        cells.text.append(PQgetvalue(result, row, 1), static_cast<std::size_t>(PQgetlength(result, row, 1)));
        cells.amounts.push_back(std::strtod(PQgetvalue(result, row, 2), nullptr));
        cells.integers.push_back(std::strtoll(PQgetvalue(result, row, 3), nullptr, 10));
    }
    cells.text_offsets.push_back(static_cast<std::uint32_t>(cells.text.size()));
    cells.rows = static_cast<std::size_t>(rows);
    PQclear(result);
    return cells;
}

double open_server_floor(PGconn* server, const bench::TableShape& shape,
                         std::vector<std::vector<std::string>>* shown = nullptr) {
    const Clock::time_point start = Clock::now();
    auto window = std::make_unique<bench::FloorWindow>(bench::store_floor, shape);
    window->model().set_cells(read_server_cells(server));
    window->show_until_painted();
    const double seconds = seconds_since(start);
    if (shown != nullptr) {
        *shown = bench::first_row_texts(window->model());
    }
    window.reset();
    QCoreApplication::processEvents();
    return seconds;
}

// From the call until the Store first waits for the customer, on the server's 10,000 items, then the
// floor on a libpq connection of its own, one after the other in every iteration.
void BM_ServerStoreOpen(benchmark::State& state) {
    use_server();
    PGconn* floor_server = PQconnectdb(servers().books.c_str());
    if (PQstatus(floor_server) != CONNECTION_OK) {
        state.SkipWithError(PQerrorMessage(floor_server));
        PQfinish(floor_server);
        return;
    }
    bench::TableShape shape;
    std::vector<std::vector<std::string>> window_rows;
    double opening = 0;
    int rows = -1;
    const auto open_window = [&] {
        const Clock::time_point start = Clock::now();
        bool measured = false;
        bench::next_move = [&](ui::Window& window) {
            if (!measured) {
                opening = seconds_since(start);
                measured = true;
                rows = window.table_row_count(keys::store::table);
                if (!shape.valid()) {
                    shape = bench::capture_table_shape(window, keys::store::table);
                    window_rows = bench::first_row_texts(
                        *qobject_cast<QTableView*>(window.widget(keys::store::table))->model());
                }
            }
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
        };
        bench::run_window([] { window_store("user0", Mode::user); });
    };
    open_window();
    std::vector<std::vector<std::string>> floor_rows;
    open_server_floor(floor_server, shape, &floor_rows);
    if (rows != item_count || floor_rows != window_rows) {
        state.SkipWithError("the Store or its floor does not show every item as the other does");
    }
    double window_seconds = 0;
    double floor_seconds = 0;
    // The rows' read alone, the program's and the floor's, outside the timed openings: what of the
    // difference is the read and what the rest of the window.
    double read_seconds = 0;
    double floor_read_seconds = 0;
    for (auto _ : state) {
        open_window();
        state.SetIterationTime(opening);
        window_seconds += opening;
        floor_seconds += open_server_floor(floor_server, shape);
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(get_data_items_store());
        read_seconds += seconds_since(start);
        start = Clock::now();
        benchmark::DoNotOptimize(read_server_cells(floor_server));
        floor_read_seconds += seconds_since(start);
    }
    PQfinish(floor_server);
    const double count = static_cast<double>(state.iterations());
    state.counters["window_ms"] = window_seconds / count * 1e3;
    state.counters["floor_ms"] = floor_seconds / count * 1e3;
    state.counters["ratio"] = window_seconds / floor_seconds;
    state.counters["read_ratio"] = read_seconds / floor_read_seconds;
    std::printf(
        "Store at %d items from the server: %.1f ms, its libpq floor %.1f ms: %.2f x (goal at most "
        "1.3 x); the rows' read alone %.1f ms, the floor's %.1f ms: %.2f x\n",
        item_count, window_seconds / count * 1e3, floor_seconds / count * 1e3, window_seconds / floor_seconds,
        read_seconds / count * 1e3, floor_read_seconds / count * 1e3, read_seconds / floor_read_seconds);
}

// Four counters, each a thread with its connection, each its own user buying items at random, for a
// few seconds: purchases a second together.
void BM_ServerFourCountersTogether(benchmark::State& state) {
    use_server();
    double per_second = 0;
    for (auto _ : state) {
        std::atomic<std::int64_t> bought{0};
        std::atomic<bool> failed{false};
        const Clock::time_point start = Clock::now();
        std::vector<std::thread> threads;
        for (int counter = 0; counter < counters; ++counter) {
            threads.emplace_back([&, counter] {
                std::minstd_rand random(static_cast<unsigned>(counter + 11));
                try {
                    while (Clock::now() - start < counters_run_for) {
                        buy(counter + 2, static_cast<std::int64_t>(random() % item_count + 1));
                        ++bought;
                    }
                } catch (...) {
                    failed = true;
                }
                close_database();
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        const double seconds = seconds_since(start);
        state.SetIterationTime(seconds);
        if (failed) {
            state.SkipWithError("a counter's purchase failed");
        }
        per_second = static_cast<double>(bought) / seconds;
    }
    state.counters["purchases_per_second"] = per_second;
    std::printf("4 counters together: %.0f purchases a second (goal at least 200)\n", per_second);
}

}  // namespace

int main(int argc, char** argv) {
    const char* url = std::getenv("TUCKBOOK_BENCH_DATABASE_URL");
    if (url == nullptr || *url == '\0') {
        url = std::getenv("TUCKBOOK_TEST_DATABASE_URL");
    }
    if (url == nullptr || *url == '\0') {
        std::printf("bench_server: no server given (TUCKBOOK_BENCH_DATABASE_URL): nothing measured\n");
        return 0;
    }
    Servers& chosen = servers();
    chosen.base = url;
    chosen.schema = "tuckbook_bench_" + std::to_string(::getpid());
    chosen.books = with_schema(chosen.base, chosen.schema);
    choose_books_server(chosen.base);
    execute("CREATE SCHEMA " + chosen.schema);
    benchmark::RegisterBenchmark("BM_ServerPurchaseAgainstFile", BM_ServerPurchaseAgainstFile)
        ->UseManualTime()
        ->Iterations(1000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ServerStoreOpen", BM_ServerStoreOpen)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ServerFourCountersTogether", BM_ServerFourCountersTogether)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    const int status = bench::run_benchmarks(argc, argv, [] {
        init_server(servers().books);
        fill_books();
    });
    choose_books_server(chosen.base);
    execute("DROP SCHEMA " + chosen.schema + " CASCADE");
    return status;
}
