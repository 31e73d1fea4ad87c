// What the window benchmarks share: a wait hook that plays the user and times each step from the input it
// sends to the moment the window waits again, the timed search keystroke, and the program's main.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <optional>
#include <string>
#include <utility>

#include "bench_floors.h"
#include "bench_floor_tables.h"
#include "bench_folder.h"
#include "capture_table_shape.h"
#include "app/program.h"
#include "ui/window.h"

namespace bench {

// The Selection field of every searched window (the Store, Users and Items).
inline constexpr ui::Key selection_key{"-INPUT_SELECTION-"};

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The user's next move, called whenever the open window waits.
inline std::function<void(ui::Window&)> next_move;
inline void on_wait(ui::Window& window) {
    next_move(window);
}

// Calls the window function with `next_move` playing the user until the window closes.
template <typename Function>
void run_window(Function&& window_function) {
    ui::set_wait_hook(&on_wait);
    std::forward<Function>(window_function)();
    ui::set_wait_hook(nullptr);
}

// The first shown rows' texts, as the view reads them.
inline std::vector<std::vector<std::string>> first_row_texts(const QAbstractItemModel& model, int rows = 12) {
    std::vector<std::vector<std::string>> texts;
    for (int row = 0; row < std::min(rows, model.rowCount()); ++row) {
        std::vector<std::string>& cells = texts.emplace_back();
        for (int column = 0; column < model.columnCount(); ++column) {
            cells.push_back(model.data(model.index(row, column), Qt::DisplayRole).toString().toStdString());
        }
    }
    return texts;
}

// The counters every opening benchmark prints beside its own time: the floor's opening and closing, the
// window's closing, and the ratios the goals are set in.
struct OpenCloseSums {
    double open = 0;
    double close = 0;
    double floor_open = 0;
    double floor_close = 0;

    void report(benchmark::State& state) const {
        const double iterations = static_cast<double>(state.iterations());
        state.counters["open_ms"] = open / iterations * 1e3;
        state.counters["floor_ms"] = floor_open / iterations * 1e3;
        state.counters["ratio"] = open / floor_open;
        state.counters["close_ms"] = close / iterations * 1e3;
        state.counters["floor_close_ms"] = floor_close / iterations * 1e3;
        state.counters["close_ratio"] = close / floor_close;
    }
};

// A window's table and the floor it opens beside: what the floor reads, and the table's key, by which the
// table's shape is measured in the window and the rows it shows are counted and compared with the floor's.
struct OpeningFloor {
    const FloorTable& floor_table;
    ui::Key table;
};

// From the call of the window function until it first waits for the user: built, filled, shown, its table
// painted. Then its closing, from the Escape until the function has returned with the window and its rows
// freed. With a floor, the floor opens and closes right after the window in every iteration (one pair is
// run first, untimed, so that neither pays the first glyphs alone), and the ratios are printed: of the
// sums, and the median of the iterations' own. A table that does not hold `rows` rows, that was not
// painted, or whose first rows the floor shows otherwise, fails the benchmark.
template <typename Function>
void measure_opening(benchmark::State& state, Function&& window_function,
                     const std::optional<OpeningFloor>& floor = std::nullopt, int rows = -1) {
    TablePaints& paints = TablePaints::watch();
    TableShape shape;
    std::vector<std::vector<std::string>> window_rows;
    double opening = 0;
    const auto open_once = [&](bool timed) {
        const Clock::time_point start = Clock::now();
        const int paints_before = paints.count;
        Clock::time_point closing;
        bool measured = false;
        next_move = [&](ui::Window& window) {
            if (!measured) {
                opening = seconds_since(start);
                if (timed) {
                    state.SetIterationTime(opening);
                }
                measured = true;
                if (floor) {
                    if (paints.count == paints_before) {
                        state.SkipWithError("the window waited before its table was painted");
                    }
                    if (rows >= 0 && window.table_row_count(floor->table) != rows) {
                        state.SkipWithError("the table does not hold every row");
                    }
                    if (!shape.valid()) {
                        shape = capture_table_shape(window, floor->table);
                        window_rows = first_row_texts(
                            *qobject_cast<QTableView*>(window.widget(floor->table))->model());
                    }
                }
            }
            closing = Clock::now();
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
        };
        run_window(window_function);
        return seconds_since(closing);
    };
    if (floor) {
        open_once(false);
        std::vector<std::vector<std::string>> floor_rows;
        run_table_floor(floor->floor_table, shape, &floor_rows);
        if (floor_rows != window_rows) {
            state.SkipWithError("the floor does not show the rows the window shows");
        }
    }
    OpenCloseSums sums;
    std::vector<double> ratios;
    for (auto _ : state) {
        sums.close += open_once(true);
        sums.open += opening;
        if (floor) {
            const FloorTimes times = run_table_floor(floor->floor_table, shape);
            sums.floor_open += times.open_seconds;
            sums.floor_close += times.close_seconds;
            ratios.push_back(opening / times.open_seconds);
        }
    }
    if (floor) {
        sums.report(state);
        state.counters["median_ratio"] = median_of(ratios);
    }
}

// One keystroke in a search field: `key` typed after `typed_first` (when `measure_key`), or the Backspace
// taking it away again (otherwise).
struct Keystroke {
    std::string typed_first;
    char key;
    bool measure_key;
};

// The selection the window must show after the key, and after the Backspace (and after `typed_first`).
struct ExpectedSelection {
    std::string after_key;
    std::string after_backspace;
};

// Each iteration is one keystroke of the pair; the other one runs between iterations, untimed. With an
// expected selection, a window that shows another one fails the benchmark.
template <typename Function>
void measure_keystroke(benchmark::State& state, Function&& window_function, ui::Key search_key,
                       const Keystroke& keystroke,
                       const std::optional<ExpectedSelection>& expected = std::nullopt) {
    bool typed_first_done = false;
    bool measuring = false;
    bool key_typed = false;
    Clock::time_point start;
    next_move = [&](ui::Window& window) {
        auto* line = qobject_cast<QLineEdit*>(window.widget(search_key));
        if (!typed_first_done) {
            QTest::keyClicks(line, QString::fromStdString(keystroke.typed_first));
            typed_first_done = true;
            return;
        }
        if (measuring) {
            state.SetIterationTime(seconds_since(start));
            measuring = false;
        }
        if (expected) {
            const std::string shown = window.text_of(selection_key);
            if (shown != (key_typed ? expected->after_key : expected->after_backspace)) {
                state.SkipWithError(("unexpected selection: " + shown).c_str());
            }
        }
        if (key_typed != keystroke.measure_key) {
            if (!state.KeepRunning()) {
                QTest::keyClick(line, Qt::Key_Escape);
                return;
            }
            measuring = true;
            start = Clock::now();
        }
        key_typed = !key_typed;
        if (key_typed) {
            QTest::keyClick(line, keystroke.key);
        } else {
            QTest::keyClick(line, Qt::Key_Backspace);
        }
    };
    run_window(window_function);
}

// The popup of a timed step: when the waiting window is titled `title`, the clock started at `start` is
// stopped and the popup answered with Return. False when it is another window.
inline bool stop_clock_at(benchmark::State& state, ui::Window& window, Clock::time_point start,
                          const std::string& title) {
    if (window.title() != title) {
        return false;
    }
    state.SetIterationTime(seconds_since(start));
    QTest::keyClick(window.dialog(), Qt::Key_Return);
    return true;
}

// The confirmation that starts a timed step: when the waiting window is titled `title`, the clock starts
// and the confirmation is answered with Return. False when it is another window.
inline bool start_clock_at(ui::Window& window, Clock::time_point& start, const std::string& title) {
    if (window.title() != title) {
        return false;
    }
    start = Clock::now();
    QTest::keyClick(window.dialog(), Qt::Key_Return);
    return true;
}

// A second Data folder beside the benchmark's own, for the same benchmarks at a larger size.
inline const std::filesystem::path& large_folder() {
    static const std::filesystem::path folder = std::filesystem::current_path() / "large";
    return folder;
}

// Runs a body in the large folder, and goes back afterwards.
template <typename Body>
void in_large_folder(Body&& body) {
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::create_directories(large_folder());
    std::filesystem::current_path(large_folder());
    std::forward<Body>(body)();
    std::filesystem::current_path(back);
}

// A folder of its own for `rows` rows beside the benchmark's own, made by `fill(rows)` the first time a
// benchmark asks for it in the run: the body runs in it, and then goes back.
inline std::set<std::filesystem::path>& filled_folders() {
    static std::set<std::filesystem::path> folders;
    return folders;
}
template <typename Fill, typename Body>
void in_rows_folder(int rows, Fill&& fill, Body&& body) {
    const std::filesystem::path back = std::filesystem::current_path();
    const std::filesystem::path folder = back / ("rows-" + std::to_string(rows));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    if (filled_folders().insert(folder).second) {
        std::forward<Fill>(fill)(rows);
    }
    std::forward<Body>(body)();
    std::filesystem::current_path(back);
}

// Runs the body in the folder of `rows` rows: the benchmark's own (`usual` rows), the large one (`large`
// rows), or one of its own made by `fill(rows)` the first time.
template <typename Fill, typename Body>
void at_rows(int rows, int usual, int large, Fill&& fill, Body&& body) {
    if (rows == usual) {
        std::forward<Body>(body)();
    } else if (rows == large) {
        in_large_folder(std::forward<Body>(body));
    } else {
        in_rows_folder(rows, std::forward<Fill>(fill), std::forward<Body>(body));
    }
}

// The sizes every table window opens at beside its floor. The largest is timed fewer times.
inline constexpr int opening_sizes[] = {1'000, 10'000, 100'000};
inline constexpr int million_rows = 1'000'000;
inline constexpr int opening_iterations = 15;
inline constexpr int million_iterations = 5;

// The opening of a table window at every size beside its floor, the largest timed fewer times, and the peak
// memory of a process that opens it at a million rows: the same four runs for every table window.
#define TUCKBOOK_TABLE_WINDOW_BENCHMARKS(opening, peak_memory) \
    BENCHMARK(opening)                                         \
        ->Arg(bench::opening_sizes[0])                         \
        ->Arg(bench::opening_sizes[1])                         \
        ->Arg(bench::opening_sizes[2])                         \
        ->Iterations(bench::opening_iterations)                \
        ->UseManualTime()                                      \
        ->Unit(benchmark::kMillisecond);                       \
    BENCHMARK(opening)                                         \
        ->Arg(bench::million_rows)                             \
        ->Iterations(bench::million_iterations)                \
        ->UseManualTime()                                      \
        ->Unit(benchmark::kMillisecond);                       \
    BENCHMARK(peak_memory)->Iterations(3)->Unit(benchmark::kMillisecond)

// The main of a window benchmark: offscreen, in a fresh folder of its own where `fill` makes the Data
// first, on a 1920 x 1080 display.
template <typename Fill>
int run_benchmarks(int argc, char** argv, Fill&& fill) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The program's fonts, as a real start registers them, for the windows and their floors alike.
    load_font(assets::roboto_regular);
    load_font(assets::roboto_bold);
    load_font(assets::roboto_mono_regular);

    const BenchFolder folder;
    std::forward<Fill>(fill)();
    ui::set_display_dimensions_override(ui::DisplayDimensions{1920, 1080});

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
