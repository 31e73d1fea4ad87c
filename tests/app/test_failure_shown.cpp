// Damage found at start and a failure shown: the real program started on broken files ends with status 1,
// the crash log and standard error naming what is wrong, and the plain message window when a display is
// there.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/database.h"
#include "program_process.h"
#include "ui/window.h"

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

const std::string healthy_settings =
    "Admin Password: '7061'\nGuest Mode Enabled: false\nLaunch Program Setup Wizard: false\n"
    "Max User Debt: 30.0\n";

struct Damage {
    std::string name;
    std::string settings;     // Settings.yaml as written by hand
    std::string sql;          // run on the database the program made, before the start
    std::string first_line;   // what the crash log and standard error begin with
    std::string plain_words;  // what the message window says of the kind
};

std::vector<fs::path> crash_logs(const fs::path& folder) {
    std::vector<fs::path> logs;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().starts_with("Crash Log ")) {
                logs.push_back(entry.path());
            }
        }
    }
    return logs;
}

// Makes the working folder's storage as the program would, then damages it as the case says.
void prepare(const fs::path& working, const Damage& damage) {
    const fs::path here = fs::current_path();
    fs::create_directories(working);
    fs::current_path(working);
    init_storage();
    if (!damage.sql.empty()) {
        Connection().execute(damage.sql.c_str());
    }
    std::ofstream("Data/Settings.yaml", std::ios::binary | std::ios::trunc) << damage.settings;
    fs::current_path(here);
}

struct Ending {
    std::optional<int> status;
    std::string crash_log;
    std::string errors;
    std::string crash_log_path;
};

Ending run(const fs::path& folder, bool display) {
    const fs::path executable = program_process::install_copy(folder / "installed");
    const fs::path record = fs::absolute(folder / "message.txt");
    if (display) {
        setenv("TUCKBOOK_FAILURE_MESSAGE_RECORD", record.c_str(), 1);
    }
    const pid_t pid = program_process::start(executable, folder / "working", folder / "errors.txt");
    unsetenv("TUCKBOOK_FAILURE_MESSAGE_RECORD");
    Ending ending{program_process::wait_for_end(pid, std::chrono::seconds(60)), {}, {}, {}};
    const std::vector<fs::path> logs = crash_logs(folder / "installed" / "Data");
    if (logs.size() == 1) {
        ending.crash_log = program_process::file_text(logs.front());
        ending.crash_log_path = fs::canonical(logs.front()).string();
    }
    ending.errors = program_process::file_text(folder / "errors.txt");
    return ending;
}

std::string first_line(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

}  // namespace

TEST(FailureShown, DamagedTablesAndSettingsEndTheStartNamingTheFirstDifference) {
    const std::string tables = "The database's tables are not the ones this program keeps.";
    const std::string settings = "The settings file is damaged or could not be read or written.";
    const std::string prefix = "SchemaError: Data/Database.db: the table ";
    const std::vector<Damage> cases{
        {"renamed column", healthy_settings, "ALTER TABLE Items RENAME COLUMN \"Price\" TO \"Cost\"",
         prefix + "\"Items\" differs from the one the program keeps: column 3 (\"Price\") has the name "
                  "\"Cost\" where \"Price\" belongs",
         tables},
        {"extra column", healthy_settings, "ALTER TABLE Users ADD COLUMN \"Nickname\" TEXT",
         prefix + "\"Users\" differs from the one the program keeps: it has the extra column \"Nickname\"",
         tables},
        {"lost constraint", healthy_settings,
         "DROP TABLE History; CREATE TABLE History (\"ID\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE "
         "CHECK (typeof(\"ID\") = 'integer'), \"Date\" TEXT NOT NULL, \"Time\" TEXT NOT NULL CHECK "
         "(typeof(\"Time\") = 'text'), \"User\" TEXT DEFAULT NULL, \"Mode\" TEXT NOT NULL, \"Action\" TEXT "
         "NOT NULL, \"Description\" TEXT NOT NULL, \"Total\" REAL DEFAULT NULL, \"Old Balance\" REAL DEFAULT "
         "NULL, \"New Balance\" REAL DEFAULT NULL, \"Old Stock\" INTEGER DEFAULT NULL, \"New Stock\" INTEGER "
         "DEFAULT NULL, \"Profit\" REAL DEFAULT NULL)",
         prefix + "\"History\" differs from the one the program keeps: it has the definition \"Date\" TEXT "
                  "NOT NULL where \"Date\" TEXT NOT NULL CHECK (typeof(\"Date\") = 'text') belongs",
         tables},
        {"list as password",
         "Admin Password: [1, 2]\nGuest Mode Enabled: false\nLaunch Program Setup Wizard: false\n"
         "Max User Debt: 30.0\n",
         "", "SettingsError: The setting \"Admin Password\" in Data/Settings.yaml is not a single value",
         settings},
        {"number as guest mode",
         "Admin Password: '7061'\nGuest Mode Enabled: 5\nLaunch Program Setup Wizard: false\n"
         "Max User Debt: 30.0\n",
         "", "SettingsError: The setting \"Guest Mode Enabled\" in Data/Settings.yaml is not true or false",
         settings},
        {"text as debt",
         "Admin Password: '7061'\nGuest Mode Enabled: false\nLaunch Program Setup Wizard: false\n"
         "Max User Debt: thirty\n",
         "", "SettingsError: The setting \"Max User Debt\" in Data/Settings.yaml is not a number", settings},
        {"negative idle minutes", healthy_settings + "Idle Log Out Minutes: -1\n", "",
         "SettingsError: The setting \"Idle Log Out Minutes\" in Data/Settings.yaml is not a number of "
         "minutes "
         "of at least 0",
         settings},
        {"text as idle minutes", healthy_settings + "Idle Admin Minutes: soon\n", "",
         "SettingsError: The setting \"Idle Admin Minutes\" in Data/Settings.yaml is not a number of minutes "
         "of at least 0",
         settings},
        {"missing key", "Admin Password: '7061'\nLaunch Program Setup Wizard: false\nMax User Debt: 30.0\n",
         "", "SettingsError: Data/Settings.yaml has no setting \"Guest Mode Enabled\"", settings},
    };
    for (const Damage& damage : cases) {
        for (const bool display : {true, false}) {
            SCOPED_TRACE(damage.name + (display ? " with a display" : " without a display"));
            const fs::path folder = damage.name + (display ? " shown" : " hidden");
            prepare(folder / "working", damage);
            const Ending ending = run(folder, display);
            ASSERT_TRUE(ending.status) << "still running after 60 s";
            EXPECT_TRUE(WIFEXITED(*ending.status) && WEXITSTATUS(*ending.status) == 1) << *ending.status;
            ASSERT_FALSE(ending.crash_log.empty()) << "no single crash log";
            EXPECT_EQ(first_line(ending.crash_log), damage.first_line);
            EXPECT_THAT(ending.errors, HasSubstr(damage.first_line + "\n"));
            EXPECT_THAT(ending.errors, HasSubstr("The crash log is " + ending.crash_log_path));
            EXPECT_FALSE(fs::exists(folder / "working" / "Data" / "Backups")) << "damage was backed up";
            if (display) {
                const std::string details = damage.first_line.substr(damage.first_line.find(": ") + 2);
                EXPECT_EQ(program_process::file_text(folder / "message.txt"),
                          ui::main_title("Program Stopped") + "\n" + "Tuckbook has stopped. " +
                              damage.plain_words + "\n\n" + details + "\n\n" + "The crash log is " +
                              ending.crash_log_path + ".\nClose\n");
            } else {
                EXPECT_FALSE(fs::exists(folder / "message.txt")) << "a window was shown without a display";
            }
        }
    }
}

// A full disk says so in plain words. The disk is a small tmpfs filled to the last byte, which only root
// can mount.
TEST(FailureShown, AFullDiskSaysTheDiskIsFull) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting the small tmpfs that is filled needs root";
    }
    const fs::path disk = fs::absolute("disk");
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4m") != 0) {
        GTEST_SKIP() << "a tmpfs could not be mounted: " << std::strerror(errno);
    }
    struct Unmount {
        fs::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } const unmount{disk};
    prepare(disk / "working",
            {.name = "full", .settings = healthy_settings, .sql = "", .first_line = "", .plain_words = ""});
    // Without its database the start must write one, which the full disk refuses; the day's backup would
    // fail too, but only beside the first window.
    fs::remove(disk / "working" / "Data" / "Database.db");
    const int filler = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(filler, 0);
    for (const std::size_t size : {std::size_t{65536}, std::size_t{1}}) {
        const std::string block(size, 'x');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
    }
    ::close(filler);
    fs::create_directories("full");
    fs::create_directory_symlink(disk / "working", "full/working");
    const Ending ending = run("full", true);
    ASSERT_TRUE(ending.status);
    EXPECT_TRUE(WIFEXITED(*ending.status) && WEXITSTATUS(*ending.status) == 1) << *ending.status;
    EXPECT_THAT(ending.crash_log, HasSubstr("disk is full"));
    EXPECT_THAT(
        program_process::file_text("full/message.txt"),
        HasSubstr("Tuckbook has stopped. The disk is full.\n\nFree some space on the disk, then start "
                  "the program again.\n\nThe crash log is "));
}
