// The crash log: the report of an escaped exception, the file, the fatal-signal handlers and main itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/crash_log.h"
#include "program_process.h"

namespace fs = std::filesystem;

struct DamagedLedger {};  // a failure that is no std::exception

namespace {

[[gnu::noinline]] void raise_out_of_range() {
    throw std::out_of_range("shelf 7 is empty");
}
[[gnu::noinline]] void raise_inside_the_library() {
    const std::vector<int> shelf;
    static_cast<void>(shelf.at(3));
}
[[gnu::noinline]] void raise_damaged_ledger() {
    throw DamagedLedger{};
}
[[gnu::noinline]] void raise_number() {
    throw 42;
}
[[gnu::noinline]] void raise_text() {
    throw "till drawer stuck";
}
[[gnu::noinline]] void raise_string() {
    throw std::string("coin jam");
}

struct RecoversFromItsOwnFailure {
    ~RecoversFromItsOwnFailure() {
        try {
            throw std::runtime_error("inner");
        } catch (const std::exception&) {
        }
    }
};
[[gnu::noinline]] void raise_while_another_is_handled() {
    const RecoversFromItsOwnFailure guard;
    throw std::runtime_error("outer");
}

[[gnu::noinline]] std::string report_of(void (*raise)()) {
    try {
        raise();
    } catch (...) {
        return get_crash_report(std::current_exception());
    }
    return {};
}

std::string file_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> crash_logs(const fs::path& folder) {
    std::vector<fs::path> logs;
    if (fs::exists(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().starts_with("Crash Log")) {
                logs.push_back(entry.path());
            }
        }
    }
    return logs;
}

std::string crash_log_name(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    char name[64];
    std::strftime(name, sizeof name, "Crash Log %Y%m%d %H%M.txt", &local);
    return name;
}

std::string first_line(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

}  // namespace

TEST(CrashReport, NamesTheKindAndMessageAndShowsWhereTheFailureWasRaised) {
    struct Case {
        void (*raise)();
        const char* raiser;
        const char* first_line;  // a prefix where the library writes the rest
    };
    const Case cases[] = {
        {.raise = raise_out_of_range,
         .raiser = "raise_out_of_range",
         .first_line = "std::out_of_range: shelf 7 is empty"},
        {.raise = raise_inside_the_library,
         .raiser = "raise_inside_the_library",
         .first_line = "std::out_of_range: vector::_M_range_check"},
        {.raise = raise_damaged_ledger,
         .raiser = "raise_damaged_ledger",
         .first_line = "DamagedLedger: (no message)"},
        {.raise = raise_number, .raiser = "raise_number", .first_line = "int: (no message)"},
        {.raise = raise_text, .raiser = "raise_text", .first_line = "const char*: till drawer stuck"},
        {.raise = raise_string, .raiser = "raise_string", .first_line = "std::string: coin jam"},
        {.raise = raise_while_another_is_handled,
         .raiser = "raise_while_another_is_handled",
         .first_line = "std::runtime_error: outer"},
    };
    for (const Case& each : cases) {
        const std::string report = report_of(each.raise);
        EXPECT_EQ(first_line(report).rfind(each.first_line, 0), 0u) << report;
        // The raising function has returned by the time the report is made: only a trace taken at the throw
        // can name it.
        EXPECT_NE(report.find(each.raiser), std::string::npos) << report;
        EXPECT_NE(report.find("report_of"), std::string::npos) << report;
        EXPECT_EQ(report.find("where it was reported"), std::string::npos) << report;
    }
}

TEST(CrashLog, IsNamedForTheMinuteCreatesItsFolderAndReplacesOneOfTheSameMinute) {
    const fs::path folder = fs::current_path() / "beside" / "Data";
    for (int attempt = 0; attempt < 2; ++attempt) {  // a second try if the two writes straddle a minute
        fs::remove_all(folder);
        const std::time_t before = std::time(nullptr);
        const auto first = write_crash_log("first failure\n", folder);
        const auto second = write_crash_log("second failure\n", folder);
        if (crash_log_name(before) != crash_log_name(std::time(nullptr))) {
            continue;
        }
        ASSERT_TRUE(first && second);
        EXPECT_EQ(*second, folder / crash_log_name(before));
        EXPECT_EQ(crash_logs(folder), std::vector<fs::path>{*second});
        EXPECT_EQ(file_text(*second), "second failure\n");
        return;
    }
    FAIL() << "two writes never fell in one minute";
}

TEST(CrashLog, AFolderThatCannotBeMadeGivesNothingAndThrowsNothing) {
    std::ofstream("occupied") << "a file where the folder would go";
    EXPECT_EQ(write_crash_log("lost\n", fs::current_path() / "occupied" / "Data"), std::nullopt);
}

namespace {

[[gnu::noinline]] void fault_null_write() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}
[[gnu::noinline]] void fault_divide_by_zero() {
    volatile int zero = 0;
    volatile int numerator = 7;
    volatile int result = numerator / zero;
    static_cast<void>(result);
}
[[gnu::noinline]] void fault_abort() {
    std::abort();
}
[[gnu::noinline]] void fault_trap() {
    __builtin_trap();
}
volatile bool survived_fault = false;  // written after a fault call, so that it is no tail call
[[gnu::noinline]] void fault_bus() {
    std::raise(SIGBUS);
    survived_fault = true;
}
[[gnu::noinline]] int fault_stack_overflow(int depth) {
    volatile char ballast[4096];
    ballast[0] = static_cast<char>(depth);
    if (depth < 0) {  // never: the recursion runs until the stack is gone
        return 0;
    }
    return fault_stack_overflow(depth + 1) + ballast[0];
}
void fault_stack_overflow_start() {
    static_cast<void>(fault_stack_overflow(0));
}
[[gnu::noinline]] void fault_escaped_noexcept() noexcept {
    raise_out_of_range();
}

}  // namespace

TEST(CrashHandlersDeathTest, AFatalSignalOrTerminateWritesTheCrashLogAndExitsWithOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers report these faults themselves before the program's handlers run";
#endif
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        void (*fault)();
        const char* first_line;
        const char* faulting_function;
    };
    const Case cases[] = {
        {.fault = fault_null_write,
         .first_line = "SIGSEGV: Segmentation fault",
         .faulting_function = "fault_null_write"},
        {.fault = fault_divide_by_zero,
         .first_line = "SIGFPE: Floating-point exception",
         .faulting_function = "fault_divide_by_zero"},
        {.fault = fault_abort, .first_line = "SIGABRT: Aborted", .faulting_function = "fault_abort"},
        {.fault = fault_trap, .first_line = "SIGILL: Illegal instruction", .faulting_function = "fault_trap"},
        {.fault = fault_bus, .first_line = "SIGBUS: Bus error", .faulting_function = "fault_bus"},
        {.fault = fault_stack_overflow_start,
         .first_line = "SIGSEGV: Segmentation fault",
         .faulting_function = "fault_stack_overflow"},
        {.fault = fault_escaped_noexcept,
         .first_line = "std::out_of_range: shelf 7 is empty",
         .faulting_function = "fault_escaped_noexcept"},
    };
    for (const Case& each : cases) {
        const fs::path folder = fs::current_path() / each.faulting_function / "Data";
        EXPECT_EXIT(
            {
                install_crash_handlers(folder);
                each.fault();
            },
            // The report goes to standard error too, followed by the log's path.
            testing::ExitedWithCode(1),
            std::string(each.first_line) + ".*The crash log is " + folder.string())
            << each.faulting_function;
        const std::vector<fs::path> logs = crash_logs(folder);
        ASSERT_EQ(logs.size(), 1u) << each.faulting_function;
        const std::string report = file_text(logs.front());
        EXPECT_EQ(first_line(report), each.first_line) << report;
        EXPECT_NE(report.find(each.faulting_function), std::string::npos) << report;
    }
}

TEST(Main, AFailureWritesOneCrashLogBesideTheExecutableAndExitsWithOne) {
    // A copy of the program in a folder of its own, started from another folder, shows that the log goes
    // beside the executable and not under the working directory.
    const fs::path installed = fs::current_path() / "installed";
    const fs::path working = fs::current_path() / "working";
    fs::create_directories(installed);
    fs::create_directories(working / "Data");
    fs::copy_file(TUCKBOOK_EXECUTABLE, installed / "tuckbook");
    std::ofstream(working / "Data" / "Settings.yaml") << "Admin Password: [unclosed\n";

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("SDL_AUDIODRIVER", "dummy");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(working.string()));
    const std::time_t before = std::time(nullptr);
    process.start(QString::fromStdString((installed / "tuckbook").string()), {});
    ASSERT_TRUE(process.waitForFinished(60'000));
    const std::time_t after = std::time(nullptr);

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(crash_logs(working / "Data").empty());
    const std::vector<fs::path> logs = crash_logs(installed / "Data");
    ASSERT_EQ(logs.size(), 1u);
    const std::string name = logs.front().filename().string();
    EXPECT_TRUE(name == crash_log_name(before) || name == crash_log_name(after)) << name;

    const std::string report = file_text(logs.front());
    EXPECT_TRUE(std::regex_search(first_line(report), std::regex("^[A-Za-z_:]+: .*Settings\\.yaml")))
        << report;
    EXPECT_NE(report.find("program()"), std::string::npos) << report;
    EXPECT_NE(report.find("main"), std::string::npos) << report;
}

namespace {

// Runs an installed copy from a working folder whose Data holds this settings file; the wait status.
std::optional<int> run_with_settings(const std::string& settings, const fs::path& installed,
                                     const fs::path& working) {
    fs::create_directories(working / "Data");
    std::ofstream(working / "Data" / "Settings.yaml", std::ios::binary) << settings;
    const fs::path executable = program_process::install_copy(installed);
    const pid_t pid = program_process::start(executable, working, working / "errors.txt",
                                             program_process::memory_limit(rlim_t{4} << 30));
    return program_process::wait_for_end(pid, std::chrono::seconds(30));
}

}  // namespace

TEST(Main, DamagedSettingsEndInTheCrashLogAndOnStandardErrorInBoundedTimeAndMemory) {
    std::string many_lines;
    while (many_lines.size() < 70'000) {
        many_lines += "Filler " + std::to_string(many_lines.size()) + ": some text\n";
    }
    const std::vector<std::string> damaged{
        ",",
        many_lines,
        "Max User Debt: " + std::string(30'000, '7') + "\n",
        "Launch Program Setup Wizard: true\nNote: " + std::string(5'000, 'x') + "\n",
        std::string(60'000, '['),
        std::string(60'000'000, 'a'),
        std::string("\xff\xfe\0\x01 binary", 10),
    };
    int case_number = 0;
    for (const std::string& settings : damaged) {
        SCOPED_TRACE(settings.substr(0, 30));
        const fs::path folder = "damaged " + std::to_string(++case_number);
        const std::optional<int> status =
            run_with_settings(settings, folder / "installed", folder / "working");
        ASSERT_TRUE(status) << "still running after 30 s";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "status " << *status;
        const std::vector<fs::path> logs = crash_logs(folder / "installed" / "Data");
        ASSERT_EQ(logs.size(), 1u);
        const std::string report = file_text(logs.front());
        EXPECT_NE(first_line(report).find("Data/Settings.yaml"), std::string::npos) << first_line(report);
        const std::string errors = file_text(folder / "working" / "errors.txt");
        EXPECT_NE(errors.find(first_line(report)), std::string::npos) << errors;
        EXPECT_NE(errors.find("The crash log is " + fs::canonical(logs.front()).string()), std::string::npos)
            << errors;
    }
}

TEST(Main, WhereTheFolderBesideTheExecutableCannotBeWrittenTheLogGoesToTheWorkingData) {
    fs::create_directories("installed");
    std::ofstream("installed/Data") << "a file where the folder would go";
    const std::optional<int> status =
        run_with_settings("Admin Password: [unclosed\n", "installed", "working");
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "status " << *status;
    const std::vector<fs::path> logs = crash_logs("working/Data");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_THAT(file_text("working/errors.txt"),
                testing::HasSubstr("The crash log is " + fs::canonical(logs.front()).string()));

    // With nowhere to write, the report still reaches standard error.
    testing::internal::CaptureStderr();
    EXPECT_EQ(report_crash("std::runtime_error: the till is stuck\n", "installed/Data", "installed/Data"),
              std::nullopt);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_THAT(errors, testing::HasSubstr("std::runtime_error: the till is stuck\n"));
    EXPECT_THAT(errors, testing::HasSubstr("The crash log could not be written to installed/Data"));
}

TEST(Main, TheInstalledLaunchersSettingPutsTheCrashLogWithTheData) {
    // The launcher sets the variable to 1; any other value leaves the log beside the executable.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"1", "working"}, {"0", "installed"}, {"", "installed"}, {"yes", "installed"}};
    int case_number = 0;
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(std::string("value \"") + value + "\"");
        ASSERT_EQ(setenv(crash_logs_in_data_variable, value, 1), 0);
        const fs::path folder = "case " + std::to_string(++case_number);
        const std::optional<int> status =
            run_with_settings("Admin Password: [unclosed\n", folder / "installed", folder / "working");
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "status " << *status;
        const std::string other = expected == "working" ? "installed" : "working";
        EXPECT_EQ(crash_logs(folder / expected / "Data").size(), 1u);
        EXPECT_TRUE(crash_logs(folder / other / "Data").empty());
    }
    ASSERT_EQ(unsetenv(crash_logs_in_data_variable), 0);
}
