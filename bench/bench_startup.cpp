// Start-up and the Welcome window against the toolkit's own floor.
// - As a user sees it: the real program's process until its first window is painted under Xvfb, timed
//   from outside the process, against a dialog with one Roboto label timed the same way; and the disk syncs
//   before that first paint.
// - Whole process: the program's start-up up to the Welcome window's first wait (startup/to_first_window),
//   against two minimal programs that show a dialog of the same size: one with a label in Roboto (the font
//   start-up every window with text pays) and a bare one (process start, linking, the platform plugin).
// - In process: program() from before its fonts, mixer and storage to the Welcome window's first wait,
//   against a dialog holding one label in the program's font, shown and painted the same way, timed beside
//   it in every iteration; and the Welcome window opened and closed in a loop.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench_folder.h"
#include "data/data.h"
#include "startup/x_first_paint.h"
#include "ui/audio_mixer.h"
#include "ui/embedded_pictures.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

using Clock = std::chrono::steady_clock;

struct FirstWait {};  // thrown by the wait hook: the window is shown and waits for the user

Clock::time_point first_wait_at;

void stop_at_first_wait(ui::Window&) {
    first_wait_at = Clock::now();
    throw FirstWait{};
}

// The same steps as a window's first read: show, activate, let the toolkit lay out and paint.
void show_bare_dialog(QDialog& dialog) {
    dialog.resize(1903, 763);
    dialog.show();
    dialog.activateWindow();
    QCoreApplication::processEvents();
}

// The floor of any window with text: a dialog holding one label in the program's font, shown and painted.
double label_dialog_seconds() {
    const Clock::time_point started = Clock::now();
    QDialog dialog;
    QLabel label(QStringLiteral("Welcome"), &dialog);
    label.setFont(QFont(QStringLiteral("Roboto"), 12));
    show_bare_dialog(dialog);
    return std::chrono::duration<double>(Clock::now() - started).count();
}

void BM_StartupToWelcome(benchmark::State& state) {
    ui::set_wait_hook(stop_at_first_wait);
    double program_seconds = 0;
    double floor_seconds = 0;
    for (auto _ : state) {
        const Clock::time_point started = Clock::now();
        try {
            program();
        } catch (const FirstWait&) {
        }
        const double seconds = std::chrono::duration<double>(first_wait_at - started).count();
        state.SetIterationTime(seconds);
        program_seconds += seconds;
        floor_seconds += label_dialog_seconds();
    }
    ui::set_wait_hook(nullptr);
    // The started processes that follow must find the Data folder free, as a real start does.
    unlock_data_folder();
    state.counters["floor_ms"] = floor_seconds / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = program_seconds / floor_seconds;
}
BENCHMARK(BM_StartupToWelcome)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LabelDialogShown(benchmark::State& state) {
    for (auto _ : state) {
        state.SetIterationTime(label_dialog_seconds());
    }
}
BENCHMARK(BM_LabelDialogShown)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Opening and closing the Welcome window, as the state loop does after every log-out.
void BM_WelcomeOpenClose(benchmark::State& state) {
    open_audio_mixer();
    ui::set_wait_hook(stop_at_first_wait);
    for (auto _ : state) {
        try {
            window_welcome();
        } catch (const FirstWait&) {
        }
    }
    ui::set_wait_hook(nullptr);
    close_audio_mixer();
}
BENCHMARK(BM_WelcomeOpenClose)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareDialogOpenClose(benchmark::State& state) {
    for (auto _ : state) {
        QDialog dialog;
        show_bare_dialog(dialog);
        dialog.hide();
    }
}
BENCHMARK(BM_BareDialogOpenClose)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The banner as the Welcome window gets it at every start: from the pixels prepared at build time, against
// decoding its PNG.
QByteArray banner_bytes() {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(assets::banner_tuckbook.data),
                                   static_cast<qsizetype>(assets::banner_tuckbook.size));
}

void BM_BannerFromPreparedPixels(benchmark::State& state) {
    for (auto _ : state) {
        const QPixmap banner = QPixmap::fromImage(ui::decode_embedded_picture(banner_bytes()));
        benchmark::DoNotOptimize(banner.cacheKey());
    }
}
BENCHMARK(BM_BannerFromPreparedPixels)->Unit(benchmark::kMillisecond);

void BM_BannerDecodedFromPng(benchmark::State& state) {
    for (auto _ : state) {
        const QPixmap banner = QPixmap::fromImage(QImage::fromData(banner_bytes()));
        benchmark::DoNotOptimize(banner.cacheKey());
    }
}
BENCHMARK(BM_BannerDecodedFromPng)->Unit(benchmark::kMillisecond);

extern "C" char** environ;

struct ChildTimes {
    double processor_seconds = 0;
    double wall_seconds = 0;
};

// Starts one of the start-up programs built beside this benchmark, waits for it to end, and returns the
// processor time it used (on a busy machine a steadier figure than the time it took) and the time it took
// (which alone counts waiting on the disk).
ChildTimes run_child(const char* program) {
    const Clock::time_point started = Clock::now();
    char* arguments[] = {const_cast<char*>(program), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program, nullptr, nullptr, arguments, environ) != 0) {
        throw std::runtime_error(std::string("cannot start ") + program);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double wall_seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(std::string("the start-up program failed: ") + program);
    }
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), wall_seconds};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void time_child(benchmark::State& state, const char* program) {
    double processor_seconds = 0;
    for (auto _ : state) {
        processor_seconds += run_child(program).processor_seconds;
    }
    state.counters["processor_ms"] =
        benchmark::Counter(processor_seconds * 1000, benchmark::Counter::kAvgIterations);
}

// Whole processes, from exec to the first window shown: the program against two floors that are separate
// minimal programs, linking only Qt Widgets (and the font's bytes), so that the cost of the program's own
// libraries is counted and not hidden in the floor. The program runs beside the label floor, each once per
// iteration, and prints its ratio to it: of the processor time, and of the medians of the time taken.
void BM_ProcessStartupToWelcome(benchmark::State& state) {
    double program_seconds = 0;
    double floor_seconds = 0;
    std::vector<double> program_walls;
    std::vector<double> floor_walls;
    for (auto _ : state) {
        const ChildTimes program = run_child(TUCKBOOK_STARTUP_PROGRAM);
        state.PauseTiming();
        const ChildTimes floor = run_child(TUCKBOOK_STARTUP_FLOOR_LABEL);
        state.ResumeTiming();
        program_seconds += program.processor_seconds;
        floor_seconds += floor.processor_seconds;
        program_walls.push_back(program.wall_seconds);
        floor_walls.push_back(floor.wall_seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["processor_ms"] = program_seconds / iterations * 1e3;
    state.counters["floor_processor_ms"] = floor_seconds / iterations * 1e3;
    state.counters["ratio"] = program_seconds / floor_seconds;
    state.counters["median_ms"] = median(program_walls) * 1e3;
    state.counters["floor_median_ms"] = median(floor_walls) * 1e3;
    state.counters["median_ratio"] = median(program_walls) / median(floor_walls);
}
BENCHMARK(BM_ProcessStartupToWelcome)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_ProcessLabelInRoboto(benchmark::State& state) {
    time_child(state, TUCKBOOK_STARTUP_FLOOR_LABEL);
}
BENCHMARK(BM_ProcessLabelInRoboto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_ProcessBareDialog(benchmark::State& state) {
    time_child(state, TUCKBOOK_STARTUP_FLOOR_BARE);
}
BENCHMARK(BM_ProcessBareDialog)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Start-up as a user sees it: from the start of the program's process until the X server asks it to paint its
// first window (the Welcome window), timed from outside the process on a private Xvfb, against the same for
// a dialog showing one label in Roboto; the two are started in turn, and the medians are printed with their
// ratio, and the same for the moment the window's first pixels are drawn. Once more under strace, the disk
// syncs made before that first paint are counted; there must be none.
// What the floor does not do: the Welcome window's banner, its two labels, two fields and four buttons, in
// the regular and the bold face of Roboto (each face's glyphs rasterized at their first use, where the floor
// draws one label in one face). In one run the first Expose came at 35.3 ms against 29.3 (1.21) and the first
// pixels at 48.5 ms against 37.5 (1.29); before libpq was loaded only for a server, it and the libraries it
// needs cost 7 to 12 ms more.
void measure_x_startup(benchmark::State& state, const std::string& xvfb);

void BM_XStartupToFirstPaint(benchmark::State& state) {
    const std::optional<std::string> xvfb = bench::find_on_path("Xvfb");
    if (!xvfb) {
        state.SkipWithError("skipped: Xvfb is not installed, so start-up under X is not measured");
        return;
    }
    try {
        measure_x_startup(state, *xvfb);
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
    }
}

void measure_x_startup(benchmark::State& state, const std::string& xvfb) {
    bench::XvfbServer server(xvfb);
    bench::FirstPaintWatch watch(server.display());
    const std::vector<std::string> program{TUCKBOOK_PROGRAM};
    const std::vector<std::string> floor{TUCKBOOK_STARTUP_FLOOR_LABEL, "--stay"};
    // Once each first, untimed: the day's backup is made by the first start of the day, and the disk's
    // cache holds both programs.
    watch.run(program);
    watch.run(floor);
    std::vector<double> program_seconds;
    std::vector<double> floor_seconds;
    std::vector<double> program_drawn;
    std::vector<double> floor_drawn;
    for (auto _ : state) {
        const bench::FirstPaint first = watch.run_seen_drawn(program);
        if (first.title.find("Welcome") == std::string::npos) {
            state.SkipWithError(
                ("the first window painted is not the Welcome window: " + first.title).c_str());
            break;
        }
        const double seconds = first.seconds;
        state.SetIterationTime(seconds);
        program_seconds.push_back(seconds);
        if (first.drawn_seconds > 0) {
            program_drawn.push_back(first.drawn_seconds);
        }
        const bench::FirstPaint floor_first = watch.run_seen_drawn(floor);
        floor_seconds.push_back(floor_first.seconds);
        if (floor_first.drawn_seconds > 0) {
            floor_drawn.push_back(floor_first.drawn_seconds);
        }
    }
    const double program_median = median(program_seconds);
    const double floor_median = median(floor_seconds);
    state.counters["median_ms"] = program_median * 1e3;
    state.counters["floor_median_ms"] = floor_median * 1e3;
    state.counters["median_ratio"] = program_median / floor_median;
    state.counters["drawn_median_ms"] = median(program_drawn) * 1e3;
    state.counters["floor_drawn_median_ms"] = median(floor_drawn) * 1e3;
    state.counters["drawn_ratio"] = median(program_drawn) / median(floor_drawn);

    const std::optional<std::string> strace = bench::find_on_path("strace");
    if (!strace) {
        state.SetLabel("strace is not installed: the disk syncs are not counted");
        return;
    }
    const std::string trace = (std::filesystem::current_path() / "startup.strace").string();
    const bench::FirstPaint traced = watch.run(
        {*strace, "-f", "-qq", "-ttt", "-e", "trace=fsync,fdatasync,sync,syncfs,sync_file_range,msync", "-o",
         trace, "--", TUCKBOOK_PROGRAM},
        bench::first_child_of);
    std::string calls;
    const int syncs = bench::syncs_before(trace, traced.wall_clock_at, &calls);
    state.counters["syncs_before_first_paint"] = syncs;
    if (syncs > 0) {
        state.SetLabel("disk syncs before the first paint: " + calls.substr(0, 400));
    }
}
BENCHMARK(BM_XStartupToFirstPaint)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication application(argc, argv);
    const BenchFolder folder;
    // A computer that has been set up, with its books: start-up goes straight to the Welcome window.
    init_storage();
    set_value_setting("Launch Program Setup Wizard", false);
    // The Welcome window draws in the program's fonts, as it does after a real start-up.
    load_font(assets::roboto_regular);
    load_font(assets::roboto_bold);
    load_font(assets::roboto_mono_regular);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
