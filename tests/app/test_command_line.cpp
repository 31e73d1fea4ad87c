// The command line of the real executable: help, version and a wrong call end at once, without a window
// and without touching Data.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "program_process.h"

namespace {

struct CommandLineCase {
    std::vector<std::string> arguments;
    int status;
    std::string out_start;    // what standard output begins with ("" for nothing at all)
    std::string error_start;  // what standard error begins with ("" for nothing at all)
};

const std::string usage = "Usage: tuckbook [--help | --version]\n";

TEST(CommandLine, AnswersAndEndsWithoutAWindowOrData) {
    const std::vector<CommandLineCase> cases = {
        {.arguments = {"--help"}, .status = 0, .out_start = usage, .error_start = ""},
        {.arguments = {"--version"},
         .status = 0,
         .out_start = "Tuckbook v" TUCKBOOK_VERSION "\n",
         .error_start = ""},
        {.arguments = {"--version", "--help"},
         .status = 0,
         .out_start = "Tuckbook v" TUCKBOOK_VERSION "\n",
         .error_start = ""},
        {.arguments = {"--colour"},
         .status = 2,
         .out_start = "",
         .error_start = "tuckbook: unknown option \"--colour\"\n" + usage},
        {.arguments = {"-h"}, .status = 0, .out_start = usage, .error_start = ""},
        {.arguments = {"--version", "-h"},
         .status = 0,
         .out_start = "Tuckbook v" TUCKBOOK_VERSION "\n",
         .error_start = ""},
        {.arguments = {"-h", "--check"},
         .status = 2,
         .out_start = "",
         .error_start = "tuckbook: \"--check\" cannot be given with other options\n" + usage},
        {.arguments = {"-help"},
         .status = 2,
         .out_start = "",
         .error_start = "tuckbook: unknown option \"-help\"\n" + usage},
        {.arguments = {"Data"},
         .status = 2,
         .out_start = "",
         .error_start = "tuckbook: unexpected argument \"Data\"\n" + usage},
        {.arguments = {"--help", ""},
         .status = 2,
         .out_start = "",
         .error_start = "tuckbook: unexpected argument \"\"\n" + usage},
        // "--" ends the options: what follows is no option, and the program takes no other argument.
        {.arguments = {"--help", "--"}, .status = 0, .out_start = usage, .error_start = ""},
        {.arguments = {"--", "--help"},
         .status = 2,
         .out_start = "",
         .error_start = "tuckbook: unexpected argument \"--help\"\n" + usage},
        {.arguments = {"--version=2"},
         .status = 2,
         .out_start = "",
         .error_start = "tuckbook: \"--version\" takes no value\n" + usage},
        {.arguments = {"-"},
         .status = 2,
         .out_start = "",
         .error_start = "tuckbook: unexpected argument \"-\"\n" + usage},
    };
    // Without a display or a platform plugin, making a window would abort the process.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        environment.remove(name);
    }
    for (const CommandLineCase& test : cases) {
        QStringList arguments;
        for (const std::string& argument : test.arguments) {
            arguments << QString::fromStdString(argument);
        }
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(TUCKBOOK_EXECUTABLE, arguments);
        ASSERT_TRUE(process.waitForFinished(30'000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), test.status);
        const std::string out = process.readAllStandardOutput().toStdString();
        const std::string error = process.readAllStandardError().toStdString();
        EXPECT_TRUE(out.starts_with(test.out_start) && out.empty() == test.out_start.empty()) << out;
        EXPECT_TRUE(error.starts_with(test.error_start) && error.empty() == test.error_start.empty())
            << error;
        EXPECT_FALSE(std::filesystem::exists("Data"));
    }
}

}  // namespace

// Started without a display, the program says so in one line and ends: no abort, no crash log beside the
// executable or in the working folder, no advice to reinstall. The same when the display named cannot be
// reached.
TEST(CommandLine, WithoutADisplayTheProgramSaysSoInOneLine) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> display;
        std::string error;
    };
    const std::string advice = "start it in a desktop session, or set DISPLAY\n";
    const std::filesystem::path program = program_process::install_copy("installed");
    for (const Case& test : std::vector<Case>{
             {{}, std::nullopt, "tuckbook: no display: " + advice},
             {{"--"}, std::nullopt, "tuckbook: no display: " + advice},
             {{}, "", "tuckbook: no display: " + advice},
             // No X server listens on so high a display number.
             {{}, ":4093", "tuckbook: no display could be opened (DISPLAY=:4093): " + advice},
         }) {
        SCOPED_TRACE(test.display.value_or("no DISPLAY") + " " + std::to_string(test.arguments.size()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "TUCKBOOK_CRASH_LOGS_IN_DATA"}) {
            environment.remove(name);
        }
        if (test.display) {
            environment.insert("DISPLAY", QString::fromStdString(*test.display));
        }
        QStringList arguments;
        for (const std::string& argument : test.arguments) {
            arguments << QString::fromStdString(argument);
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QString::fromStdString(program.string()), arguments);
        ASSERT_TRUE(process.waitForFinished(30'000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(process.readAllStandardError().toStdString(), test.error);
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(std::filesystem::exists("installed/Data"));
        EXPECT_FALSE(std::filesystem::exists("Data"));
    }
}
