// The program's life as a process: one copy per Data folder, and the signals that end it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <utility>

#include "app/program.h"
#include "data/data.h"
#include "program_process.h"
#include "testing/test_driver.h"

using namespace ui::testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Once the History table exists the program has opened its audio and created its storage: it waits in
// its first window.
bool storage_ready() {
    try {
        // The rows are dropped; only whether the read throws matters, so a table not there yet
        // means "not ready" and the caller can poll again.
        get_data_table("History");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The day's backup is the last write of a start: once it stands under its own name, Data holds still.
bool start_up_written() {
    // The folder is checked first because directory_iterator throws when its path does not exist.
    if (!storage_ready() || !fs::is_directory("Data/Backups")) {
        return false;
    }
    bool backup_made = false;
    for (const auto& entry : fs::directory_iterator("Data/Backups")) {
        // One unfinished copy outweighs any finished .db beside it, whichever is listed first.
        if (entry.path().extension() != ".db") {
            return false;  // a copy still being made
        }
        backup_made = true;
    }
    return backup_made;
}

// Comparing two snapshots shows entries added, removed, resized or rewritten. File contents are
// not read, and anything but a regular file counts as size 0.
std::map<fs::path, std::pair<std::uintmax_t, fs::file_time_type>> folder_snapshot(const fs::path& folder) {
    std::map<fs::path, std::pair<std::uintmax_t, fs::file_time_type>> snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        snapshot[entry.path()] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
    }
    return snapshot;
}

const Script leave_wizard = {
    expect_title(ui::main_title("Program Setup Wizard")),
    press(Qt::Key_Escape),
    expect_popup("Confirm Exit", "Are you sure you want to exit the program?"),
    press(Qt::Key_Return),
};

}  // namespace

TEST(ProgramProcess, ASecondCopyIsRefusedWhileTheFirstRunsAndWelcomeOnceItWasKilled) {
    const fs::path executable = program_process::install_copy("installed");
    const pid_t first = program_process::start(executable, fs::current_path(), "first.err");
    // Declared before the first ASSERT, which returns from the test on failure, so the guard's
    // destructor runs on that path too.
    const program_process::KillAtEnd first_ends(first);
    // Waiting for storage_ready alone would let the first copy write its backup between the two
    // snapshots, and the comparison below would blame the second copy.
    ASSERT_TRUE(program_process::wait_until(start_up_written, 60s));
    const auto before = folder_snapshot("Data");

    testing::internal::CaptureStderr();
    run_script(program,
               {
                   expect_popup("Already Running", "The program is already running on this Data folder."),
                   press(Qt::Key_Return),
               });
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::HasSubstr("The program is already running on this Data folder."));
    EXPECT_EQ(folder_snapshot("Data"), before);

    ::kill(first, SIGKILL);
    // kill only sends the signal, so the end is awaited before the next start. SIGKILL cannot be
    // caught: the first copy gets no chance to tidy up.
    ASSERT_TRUE(program_process::wait_for_end(first, 10s));
    run_script(program, leave_wizard);
}

TEST(ProgramProcess, TermIntAndHangUpEndTheProgramPromptly) {
    const fs::path executable = program_process::install_copy("installed");
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        // With the last round's History table left in place, storage_ready would hold at once and
        // the signal could arrive before the program is up.
        fs::remove_all("Data");
        const pid_t pid = program_process::start(executable, fs::current_path(), "signal.err");
        const program_process::KillAtEnd ends(pid);
        ASSERT_TRUE(program_process::wait_until(storage_ready, 60s));
        ::kill(pid, signal_number);
        const std::optional<int> status = program_process::wait_for_end(pid, 5s);
        // Must stay an ASSERT: the lines below dereference the status, which is empty after a
        // timeout.
        ASSERT_TRUE(status) << "still running after the signal";
        // For SIGTERM, death by SIGTERM or exit code 0 passes; an abort or exit code 1 fails.
        EXPECT_TRUE((WIFSIGNALED(*status) && WTERMSIG(*status) == signal_number) ||
                    (WIFEXITED(*status) && WEXITSTATUS(*status) == 0))
            << "status " << *status;
        EXPECT_FALSE(fs::exists("installed/Data")) << "a crash log was written";
    }
}
