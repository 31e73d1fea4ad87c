// Store benchmarks over 10,000 items: one keystroke in the search field until the table is shown and the
// selection made, and a whole purchase from Return until "Purchase Complete" is on screen. The Store runs
// as it does for a customer; a wait hook plays the customer and times each step from the key it sends to
// the moment the window waits again, with every event handled and the window repainted.
#include <benchmark/benchmark.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench_memory.h"
#include "bench_windows.h"
#include "data/data.h"
#include "data/database.h"
#include "store/store.h"
#include "store/table_cells.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

constexpr int item_count = 10'000;
constexpr int large_item_count = 100'000;  // a keystroke must stay within a frame at this scale too
constexpr std::int64_t bought_item = 4217;
const Value username{std::string("ann")};

using bench::Clock;
using bench::next_move;
using bench::seconds_since;

// Item n is "Item n" (zero-padded to five digits) with the barcode "BC" and the same digits.
std::string item_digits(int item) {
    std::string digits = std::to_string(item);
    return std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

void fill_database(int count = item_count) {
    init_storage();
    append_users("Ann", "Lee", "ann", "secret");
    set_value_table("Users", "Username", username, "Ask Log Out", Value{std::int64_t{0}});
    set_value_table("Users", "Username", username, "Balance", Value{1'000'000.0});
    Connection connection;
    Transaction transaction(connection);
    Statement insert = connection.prepare(
        "INSERT INTO Items (\"ID\", \"Name\", \"Price\", \"Profit\", \"Stock\", \"Barcode\") "
        "VALUES (?1, ?2, 1.25, 0.25, 1000000, ?3)");
    for (int item = 1; item <= count; ++item) {
        insert.bind(1, Value{std::int64_t{item}});
        insert.bind(2, Value{"Item " + item_digits(item)});
        insert.bind(3, Value{"BC" + item_digits(item)});
        insert.step();
        insert.reset();
    }
    transaction.commit();
}

QLineEdit* search_field(ui::Window& window) {
    return qobject_cast<QLineEdit*>(window.widget(keys::store::search));
}

void run_store(const std::string& search_mode) {
    set_value_table("Users", "Username", username, "Search Mode", Value{search_mode});
    bench::run_window([] { window_store("ann", Mode::user); });
}

// One keystroke in the search field in `search_mode`, the selection checked after each.
void measure_keystroke(benchmark::State& state, const std::string& search_mode,
                       const bench::Keystroke& keystroke, const bench::ExpectedSelection& expected) {
    set_value_table("Users", "Username", username, "Search Mode", Value{search_mode});
    bench::measure_keystroke(
        state, [] { window_store("ann", Mode::user); }, keys::store::search, keystroke, expected);
}

// The large list lives in a folder of its own, beside the 10,000 items' Data.
template <typename Body>
void in_large_store(Body body) {
    bench::in_large_folder(body);
}

// Runs the body in the folder of `rows` items: the benchmark's own, the large one, or one of its own made
// the first time.
template <typename Body>
void at_items(int rows, Body body) {
    bench::at_rows(
        rows, item_count, large_item_count, [](int count) { fill_database(count); }, body);
}

// From the call until the Store first waits for the customer: the list read and shown, the window drawn;
// then its closing. At 1,000 to 1,000,000 items, beside the floor.
// What the floor does not do: the Store costs the same 4.3 to 4.8 ms more than its floor at 1,000 and at
// 10,000 items (9.3 against 5.0 ms, 11.0 against 6.2 ms in one run), whatever the rows: the heading and
// greeting, the search field, the mode, selection and balance displays, the item's picture and the buttons,
// built and painted in the first pass. So at 10,000 items the ratio stays near 1.7; from 100,000 items on,
// where the rows' read is most of the time, it is 1.1 to 1.2.
void BM_StoreOpen(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    at_items(rows, [&] {
        set_value_table("Users", "Username", username, "Search Mode", Value{std::string("Name")});
        bench::measure_opening(
            state, [] { window_store("ann", Mode::user); },
            bench::OpeningFloor{bench::store_floor, keys::store::table}, rows);
    });
}

// The peak resident memory of a process that opens the Store on 1,000,000 items, up to its first wait,
// against its floor's.
void BM_StorePeakMemory(benchmark::State& state) {
    at_items(bench::million_rows, [&] { bench::measure_peak_memory(state, "store"); });
}

// The two Name-mode keystrokes at 100,000 items: one that narrows the list to one item (selected), and
// the Backspace that brings back the whole list.
void BM_StoreKeystrokeNameLarge(benchmark::State& state) {
    in_large_store([&] {
        measure_keystroke(state, "Name", {"item0421", '7', true}, {" Item 04217 ", "None"});
    });
}
void BM_StoreKeystrokeNameWholeListLarge(benchmark::State& state) {
    in_large_store([&] { measure_keystroke(state, "Name", {"", 'x', false}, {"None", "None"}); });
}

// Name mode: "item0421" lists ten items; the seventh character leaves one, which is selected.
void BM_StoreKeystrokeName(benchmark::State& state) {
    measure_keystroke(state, "Name", {"item0421", '7', true}, {" Item 04217 ", "None"});
}

// Name mode, the heaviest keystroke: Backspace after a letter no name holds shows all 10,000 items again.
void BM_StoreKeystrokeNameWholeList(benchmark::State& state) {
    measure_keystroke(state, "Name", {"", 'x', false}, {"None", "None"});
}

// Barcode mode: the last character of the code selects the item and scrolls to it.
void BM_StoreKeystrokeBarcode(benchmark::State& state) {
    measure_keystroke(state, "Barcode", {"BC0421", '7', true}, {" Item 04217 ", "None"});
}

// The "Purchase Complete" popup alone, as the purchase shows it, from its call to its first wait.
double purchase_popup_seconds(int runs) {
    double seconds = 0;
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        next_move = [&](ui::Window& window) {
            seconds += seconds_since(start);
            QTest::keyClick(window.dialog(), Qt::Key_Return);
        };
        bench::run_window([] {
            window_popup_general({.title = "Purchase Complete",
                                  .icon = "success",
                                  .text = "You purchased 1 x \"Item 04217\" for $1.25.",
                                  .button_true = "Okay",
                                  .sound = "chaching"});
        });
    }
    return seconds / runs;
}

// One purchase of one unit: Return, the purchase popup confirmed at once, the three writes, the item list
// read again, and the "Purchase Complete" popup shown. The popup's own first paint is timed beside it, and
// the purchase without it printed as a counter.
void BM_StorePurchase(benchmark::State& state) {
    Clock::time_point start;
    double total = 0;
    next_move = [&](ui::Window& window) {
        const std::string title = window.title();
        if (title == "Confirm Purchase") {
            QTest::keyClick(window.dialog(), Qt::Key_Return);
            return;
        }
        if (window.title() == "Purchase Complete") {
            total += seconds_since(start);
        }
        if (bench::stop_clock_at(state, window, start, "Purchase Complete")) {
            return;
        }
        if (title != ui::main_title("Store")) {
            state.SkipWithError(("unexpected window: " + title).c_str());
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
            return;
        }
        QLineEdit* line = search_field(window);
        if (window.text_of(keys::store::selection) == "None") {
            QTest::keyClicks(line, QString::fromStdString("BC" + item_digits(bought_item)));  // not measured
            return;
        }
        if (!state.KeepRunning()) {
            QTest::keyClick(line, Qt::Key_Escape);
            return;
        }
        start = Clock::now();
        QTest::keyClick(line, Qt::Key_Return);
    };
    run_store("Barcode");
    const double popup = purchase_popup_seconds(20);
    const double purchase = total / static_cast<double>(state.iterations());
    state.counters["popup_ms"] = popup * 1e3;
    state.counters["without_popup_ms"] = (purchase - popup) * 1e3;
}

// What the purchase must write, alone: the stock, the balance and the History row, each its own commit.
void BM_StorePurchaseWrites(benchmark::State& state) {
    std::int64_t stock = 900'000;
    double balance = 1'000'000.0;
    for (auto _ : state) {
        set_value_table("Items", "ID", Value{bought_item}, "Stock", Value{--stock});
        balance -= 1.25;
        set_value_table("Users", "Username", username, "Balance", Value{balance});
        append_history({.user = "Ann Lee (ann)",
                        .mode = "User",
                        .action = "Purchase",
                        .description = "1 x \"Item 04217\" for $1.25 each",
                        .total = 1.25,
                        .balance_old = balance + 1.25,
                        .balance_new = balance,
                        .stock_old = stock + 1,
                        .stock_new = stock,
                        .profit = 0.25});
    }
}

// The item list as the Store reads it after a purchase (no window), to tell the parts of a purchase apart.
void BM_StoreReadItems(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(get_store_cells(clean_items_store(get_data_items())));
    }
}

}  // namespace

TUCKBOOK_TABLE_WINDOW_BENCHMARKS(BM_StoreOpen, BM_StorePeakMemory);
BENCHMARK(BM_StoreKeystrokeName)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreKeystrokeNameWholeList)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreKeystrokeBarcode)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreKeystrokeNameLarge)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreKeystrokeNameWholeListLarge)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StorePurchase)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StorePurchaseWrites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreReadItems)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::run_benchmarks(argc, argv, [] {
        in_large_store([] { fill_database(large_item_count); });
        fill_database();
    });
}
