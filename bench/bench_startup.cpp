// Start-up and the Welcome window against the toolkit's own floor. QApplication exists in every case; the
// program's start-up is timed from before its fonts, mixer and storage to the moment the Welcome window
// first waits for the user, and a bare QDialog of the Welcome window's size, shown the same way, is the
// floor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "data/data.h"
#include "ui/audio_mixer.h"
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

void BM_StartupToWelcome(benchmark::State& state) {
    ui::set_wait_hook(stop_at_first_wait);
    for (auto _ : state) {
        const Clock::time_point started = Clock::now();
        try {
            program();
        } catch (const FirstWait&) {
        }
        state.SetIterationTime(std::chrono::duration<double>(first_wait_at - started).count());
    }
    ui::set_wait_hook(nullptr);
}
BENCHMARK(BM_StartupToWelcome)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareDialogShown(benchmark::State& state) {
    for (auto _ : state) {
        const Clock::time_point started = Clock::now();
        QDialog dialog;
        show_bare_dialog(dialog);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
    }
}
BENCHMARK(BM_BareDialogShown)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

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

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication application(argc, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "tuckbook-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    const std::filesystem::path folder = pattern;
    std::filesystem::current_path(folder);
    // A computer that has been set up: start-up goes straight to the Welcome window.
    init_directory();
    init_settings();
    set_value_setting("Launch Program Setup Wizard", false);
    // The Welcome window draws in the program's fonts, as it does after a real start-up.
    load_font(assets::roboto_regular);
    load_font(assets::roboto_bold);
    load_font(assets::roboto_mono_regular);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::filesystem::current_path(folder.parent_path());
    std::filesystem::remove_all(folder);
    return 0;
}
