// What the window benchmarks share: a wait hook that plays the user and times each step from the input it
// sends to the moment the window waits again, the timed search keystroke, and the program's main.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "bench_floors.h"
#include "bench_folder.h"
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

// From the call of the window function until it first waits for the user: built, filled, shown. Then its
// closing, from the Escape until the function has returned with the window and its rows freed. With a
// floor, the floor opens and closes beside it in every iteration and the ratios are printed as counters.
// A table's expected number of rows once the window is open: another count fails the benchmark.
struct ShownRows {
    ui::Key table;
    int rows = 0;
};

template <typename Function>
void measure_opening(benchmark::State& state, Function&& window_function,
                     const std::optional<TableFloor>& floor = std::nullopt,
                     const std::optional<ShownRows>& shown = std::nullopt) {
    OpenCloseSums sums;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Clock::time_point closing;
        bool measured = false;
        next_move = [&](ui::Window& window) {
            if (!measured) {
                const double opening = seconds_since(start);
                state.SetIterationTime(opening);
                sums.open += opening;
                measured = true;
                if (shown && window.table_row_count(shown->table) != shown->rows) {
                    state.SkipWithError("the table does not hold every row");
                }
            }
            closing = Clock::now();
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
        };
        run_window(window_function);
        sums.close += seconds_since(closing);
        if (floor) {
            const FloorTimes times = run_table_floor(*floor);
            sums.floor_open += times.open_seconds;
            sums.floor_close += times.close_seconds;
        }
    }
    if (floor) {
        sums.report(state);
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

// The main of a window benchmark: offscreen, in a fresh folder of its own where `fill` makes the Data
// first, on a 1920 x 1080 display.
template <typename Fill>
int run_benchmarks(int argc, char** argv, Fill&& fill) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    const BenchFolder folder;
    std::forward<Fill>(fill)();
    ui::set_display_dimensions_override(ui::DisplayDimensions{1920, 1080});

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
