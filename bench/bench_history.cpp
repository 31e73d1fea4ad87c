// History window benchmarks over 20,000 rows (the log grows that long between trims only when rows are
// added faster than the panel is opened): opening the window, a Shift-click that highlights every row,
// exporting every row, and deleting 1,000 highlighted rows. The window runs as it does for the
// administrator; a wait hook plays the administrator and times each step from the input it sends to the
// moment the window (or its popup) waits again, with every event handled and the window repainted.
#include <benchmark/benchmark.h>

#include <QDialog>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench_memory.h"
#include "bench_windows.h"
#include "books/history.h"
#include "data/data.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

constexpr int row_count = 20'000;
constexpr int large_row_count = 200'000;  // a real club's archive, in a folder of its own
constexpr int deleted_count = 1'000;
const std::string history_title = ui::main_title("History");
constexpr ui::Key table_key = keys::history::table;

using bench::Clock;
using bench::next_move;
using bench::seconds_since;

// Purchases by a user, every column filled, balances above a thousand so that those fields get quoted.
void add_rows(int count) {
    in_transaction([count] {
        for (int row = 0; row < count; ++row) {
            append_history({.user = "Ann Lee (ann)",
                            .mode = "User",
                            .action = "Purchase",
                            .description = "2 x \"Item " + std::to_string(row % 500) + "\" for $1.25 each",
                            .total = 2.5,
                            .balance_old = 1500.0 - row * 0.01,
                            .balance_new = 1497.5 - row * 0.01,
                            .stock_old = 1000 + row,
                            .stock_new = 998 + row,
                            .profit = 0.5});
        }
    });
}

void run_history() {
    bench::run_window(window_history);
}

void click_row(ui::Window& window, int row, Qt::KeyboardModifiers modifiers) {
    auto* view = qobject_cast<QTableView*>(window.widget(table_key));
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
}

void fail(benchmark::State& state, ui::Window& window, const std::string& what) {
    state.SkipWithError((what + " in " + window.title()).c_str());
    QTest::keyClick(window.dialog(), Qt::Key_Escape);
}

// Runs the body at the size the benchmark's argument names.
template <typename Body>
void at_size(benchmark::State& state, Body body) {
    if (state.range(0) == large_row_count) {
        bench::in_large_folder(body);
    } else {
        body();
    }
}

// From the call until the window first waits: the rows read, reshaped and shown, the window centred; then
// its closing. At 1,000 to 1,000,000 rows, each size in a folder of its own, beside the floor.
void fill_rows_folder(int count) {
    init_storage();
    add_rows(count);
}

void BM_HistoryOpen(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    bench::in_rows_folder(rows, fill_rows_folder, [&] {
        bench::measure_opening(state, window_history, bench::OpeningFloor{bench::history_floor, table_key},
                               rows);
    });
}

// The peak resident memory of a process that opens the History window on 1,000,000 rows, up to its first
// wait, against its floor's.
void BM_HistoryPeakMemory(benchmark::State& state) {
    bench::in_rows_folder(bench::million_rows, fill_rows_folder,
                          [&] { bench::measure_peak_memory(state, "history"); });
}

// The ways of highlighting every row from the first: a Shift-click on the last, Ctrl+A, Shift+End. A plain
// table's Shift+End moves along the row, so its floor is the Shift-click that highlights the same rows.
enum HighlightWay { shift_click = 0, ctrl_a = 1, shift_end = 2 };

void highlight_all(QTableView* view, int rows, int way) {
    switch (way) {
        case shift_click: {
            const QModelIndex last = view->model()->index(rows - 1, 0);
            view->scrollTo(last);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              view->visualRect(last).center());
            return;
        }
        case ctrl_a:
            QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
            return;
        default:
            QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    }
}

// The floor: the same highlighting in a plain table of the window's shape and the same rows, the first row
// clicked first.
double highlight_floor_seconds(const bench::TableShape& shape, int rows, int way, int runs) {
    bench::ReloadFloor floor(bench::history_floor, shape);
    QTableView& view = floor.view();
    double seconds = 0;
    for (int run = 0; run < runs; ++run) {
        view.scrollToTop();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          view.visualRect(view.model()->index(0, 0)).center());
        QCoreApplication::processEvents();
        const Clock::time_point start = Clock::now();
        highlight_all(&view, rows, way == shift_end ? shift_click : way);
        QCoreApplication::processEvents();
        seconds += seconds_since(start);
        if (view.selectionModel()->selectedRows().size() != rows) {
            throw std::runtime_error("the floor did not highlight every row");
        }
    }
    return seconds / runs;
}

// A click on the first row (not timed), then every row highlighted by the way the second argument names,
// until the window waits again with the highlight read and its sound played; beside the floor.
void BM_HistoryHighlightAll(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int way = static_cast<int>(state.range(1));
    bool measuring = false;
    Clock::time_point start;
    double total = 0;
    bench::TableShape shape;
    next_move = [&](ui::Window& window) {
        auto* view = qobject_cast<QTableView*>(window.widget(table_key));
        if (!shape.valid()) {
            shape = bench::capture_table_shape(window, table_key);
        }
        if (measuring) {
            const double seconds = seconds_since(start);
            state.SetIterationTime(seconds);
            total += seconds;
            measuring = false;
            if (window.selected_rows(table_key).size() != static_cast<std::size_t>(rows)) {
                fail(state, window, "not every row is highlighted");
                return;
            }
        }
        if (window.selected_rows(table_key).size() != 1) {
            click_row(window, 0, Qt::NoModifier);
            return;
        }
        if (!state.KeepRunning()) {
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
            return;
        }
        measuring = true;
        start = Clock::now();
        highlight_all(view, rows, way);
    };
    at_size(state, [&] {
        run_history();
        const double floor = highlight_floor_seconds(shape, rows, way, 5);
        state.counters["floor_ms"] = floor * 1e3;
        state.counters["ratio"] = total / static_cast<double>(state.iterations()) / floor;
    });
}

// From the Confirm of "Export table to a CSV file?" until "Table Exported" waits: the file made and
// written beside the target, synced and renamed over it.
void BM_HistoryExportAll(benchmark::State& state) {
    const std::string path = (std::filesystem::current_path() / "history.csv").string();
    Clock::time_point start;
    next_move = [&](ui::Window& window) {
        const std::string title = window.title();
        if (title == "Confirm Export Table") {
            ui::push_file_dialog_answer(path);
            start = Clock::now();
            QTest::keyClick(window.dialog(), Qt::Key_Return);
            return;
        }
        if (bench::stop_clock_at(state, window, start, "Table Exported")) {
            return;
        }
        if (title != history_title) {
            fail(state, window, "unexpected window");
            return;
        }
        if (!state.KeepRunning()) {
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
            return;
        }
        QTest::keyClick(window.dialog(), Qt::Key_End);
    };
    run_history();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

// The export's two parts alone, on the rows as the table shows them: making the text, writing the file.
void BM_HistoryExportParts(benchmark::State& state) {
    HistoryTableRows rows;
    for (const Row& row : format_history_admin(get_data_table("History"))) {
        std::vector<std::string>& shown = rows.emplace_back();
        for (std::size_t column = 0; column < history_headings.size(); ++column) {
            const Value& value = row[column];
            shown.push_back(std::holds_alternative<std::string>(value)
                                ? std::get<std::string>(value)
                                : std::to_string(std::get<std::int64_t>(value)));
        }
    }
    const bool write = state.range(0) != 0;
    const std::string text = format_history_csv(rows);
    for (auto _ : state) {
        if (write) {
            write_file_replacing("parts.csv", text);
        } else {
            benchmark::DoNotOptimize(format_history_csv(rows));
        }
    }
}

// The rows as the window reads them, to tell the parts of the opening apart: 0 reads the table alone,
// 1 also reshapes the rows.
void BM_HistoryReadRows(benchmark::State& state) {
    for (auto _ : state) {
        if (state.range(0) == 0) {
            benchmark::DoNotOptimize(get_data_table("History"));
        } else {
            benchmark::DoNotOptimize(format_history_admin(get_data_table("History")));
        }
    }
}

// Rows 0 to 999 highlighted (a click and a Shift-click, not timed); from the Confirm of "Delete the
// current selection?" until "Selection Deleted" waits: 1,000 deletions in one transaction, the table read
// and shown again. The deleted rows are put back between iterations, not timed.
void BM_HistoryDelete1000(benchmark::State& state) {
    Clock::time_point start;
    bool done = false;
    next_move = [&](ui::Window& window) {
        const std::string title = window.title();
        if (bench::start_clock_at(window, start, "Confirm Delete Selection")) {
            return;
        }
        if (title == "Selection Deleted") {
            state.SetIterationTime(seconds_since(start));
            done = true;
            QTest::keyClick(window.dialog(), Qt::Key_Return);
            return;
        }
        if (title != history_title) {
            fail(state, window, "unexpected window");
            return;
        }
        if (done) {
            if (window.table_row_count(table_key) != row_count - deleted_count) {
                state.SkipWithError("the table does not hold the rows left");
            }
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
            return;
        }
        const std::size_t highlighted = window.selected_rows(table_key).size();
        if (highlighted == static_cast<std::size_t>(deleted_count)) {
            QTest::keyClick(window.dialog(), Qt::Key_Delete);
        } else if (highlighted == 1) {
            click_row(window, deleted_count - 1, Qt::ShiftModifier);
        } else {
            click_row(window, 0, Qt::NoModifier);
        }
    };
    for (auto _ : state) {
        done = false;
        run_history();
        state.PauseTiming();
        add_rows(deleted_count);
        state.ResumeTiming();
    }
}

}  // namespace

TUCKBOOK_TABLE_WINDOW_BENCHMARKS(BM_HistoryOpen, BM_HistoryPeakMemory);
BENCHMARK(BM_HistoryHighlightAll)
    ->ArgsProduct({{row_count, large_row_count}, {shift_click, ctrl_a, shift_end}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryExportAll)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryExportParts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryReadRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryDelete1000)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::run_benchmarks(argc, argv, [] {
        bench::in_large_folder([] {
            init_storage();
            add_rows(large_row_count);
        });
        init_storage();
        add_rows(row_count);
    });
}
