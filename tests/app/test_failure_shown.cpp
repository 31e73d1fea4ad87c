// Damage found at start and a failure shown: the real program started on broken files ends with status 1,
// the crash log and standard error naming what is wrong, and the plain message window when a display is
// there. Books that were kept and are lost are not begun anew: the window names the copy to put back.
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
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/crash_log.h"
#include "data/data.h"
#include "data/data_root.h"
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
        {"newer version", healthy_settings, "PRAGMA user_version = 999",
         "SchemaVersionError: Data/Database.db is of version 999 of the database, newer than version 3, the "
         "newest this program keeps: a newer version of the program wrote it, and only such a one can open "
         "it",
         "The database is of a newer version than this program."},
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

// A counter whose books are on a server that cannot be used ends its start before anything is made, the
// window naming the server and what libpq said, or the setting that cannot be used.
TEST(FailureShown, AServerThatCannotBeUsedIsNamedAndNothingIsMade) {
    const struct {
        std::string name, url, first_line, words, details;
    } cases[] = {
        {"unreachable", "host=/nonexistent/tuckbook port=5499 dbname=club user=ann connect_timeout=2",
         "ServerUnreachableError: The books' server could not be reached (host /nonexistent/tuckbook, port "
         "5499, database club): connection to server on socket \"/nonexistent/tuckbook/.s.PGSQL.5499\" "
         "failed: No such file or directory",
         "The books' server could not be reached.",
         "The server (host /nonexistent/tuckbook, port 5499, database club) did not let the program in: "
         "connection to server on socket \"/nonexistent/tuckbook/.s.PGSQL.5499\" failed: No such file or "
         "directory\n\tIs the server running locally and accepting connections on that socket?\n\nCheck that "
         "the server runs and that this computer reaches it, then start the program again."},
        {"password", "postgresql://ann:hunter2@books.example/club",
         "DatabaseUrlError: The setting \"Database URL\" in Data/Settings.yaml holds a password. Take it "
         "out: "
         "keep it in ~/.pgpass (mode 0600) or a service file, or use a client certificate.",
         "The setting \"Database URL\" cannot be used.",
         "The setting \"Database URL\" in Data/Settings.yaml holds a password. Take it out: keep it in "
         "~/.pgpass (mode 0600) or a service file, or use a client certificate."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path folder = test.name;
        fs::create_directories(folder / "working" / "Data");
        std::ofstream(folder / "working" / "Data" / "Settings.yaml", std::ios::binary)
            << healthy_settings << "Database URL: '" << test.url << "'\n";
        const Ending ending = run(folder, true);
        ASSERT_TRUE(ending.status) << "still running after 60 s";
        EXPECT_TRUE(WIFEXITED(*ending.status) && WEXITSTATUS(*ending.status) == 1) << *ending.status;
        EXPECT_EQ(first_line(ending.crash_log), test.first_line);
        EXPECT_THAT(ending.errors, testing::Not(HasSubstr("hunter2")));
        EXPECT_EQ(program_process::file_text(folder / "message.txt"),
                  ui::main_title("Program Stopped") + "\nTuckbook has stopped. " + test.words + "\n\n" +
                      test.details + "\n\nThe crash log is " + ending.crash_log_path + ".\nClose\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder / "working" / "Data"), {}), 2)
            << "only the settings and the folder lock";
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
    // A first start (the wizard is still due), so without its database the start must write one, which the
    // full disk refuses; the day's backup would fail too, but only beside the first window.
    std::string first_start = healthy_settings;
    first_start.replace(first_start.find("Wizard: false"), 13, "Wizard: true");
    prepare(disk / "working",
            {.name = "full", .settings = first_start, .sql = "", .first_line = "", .plain_words = ""});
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

namespace {

// Every file of the working folder's Data with its bytes, but the lock that every start takes.
std::map<std::string, std::string> books_files(const fs::path& data) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (entry.path().filename() != "Tuckbook.lock") {
            files[entry.path().string()] =
                entry.is_regular_file() ? program_process::file_text(entry.path()) : "/";
        }
    }
    return files;
}

void keep_copy(const std::string& day) {
    fs::create_directories(backups_folder_path());
    fs::copy_file(database_path(), backups_folder_path() + "/Database " + day + ".db");
}

std::string restore_text(const std::string& working, const std::string& day) {
    return "The newest sound copy is \"Database " + day + ".db\" in " + working +
           "/Data/Backups. To put it back, run this in " + working +
           ", then start the program again:\ntuckbook --restore " + day;
}

}  // namespace

// A database or a table that every copy holds, gone where the books were kept: the start is refused, makes
// and writes nothing, and says what is missing, what shows the books existed and how to put them back.
TEST(FailureShown, LostBooksEndTheStartNamingTheCopyToPutBack) {
    struct Lost {
        std::string name;
        std::string settings;
        std::function<void()> damage;  // run in the working folder
        std::string words;
        std::string missing;  // after the database's path
        std::string advice;   // "copy": the copy kept; "none": there is none
    };
    std::string first_start = healthy_settings;
    first_start.replace(first_start.find("Wizard: false"), 13, "Wizard: true");
    const std::vector<Lost> cases{
        {"missing database", healthy_settings,
         [] {
             keep_copy("2026-12-30");
             fs::remove(database_path());
         },
         "The database is missing.",
         " does not exist, yet this Data folder kept books before: the setup wizard "
         "was completed.",
         "copy"},
        {"empty database", healthy_settings, [] { fs::resize_file(database_path(), 0); },
         "The database is missing: its file is empty.",
         " is empty, yet this Data folder kept books before: the setup wizard was completed.", "none"},
        {"missing users", first_start,
         [] {
             Connection().execute(
                 "INSERT INTO Journal (\"Date\", \"Time\", \"Who\", \"Action\", \"Subject\") VALUES "
                 "('2026-12-30', '09:00:00', 'Admin', 'Item Created', 'New Item 1 (ID 1)'); DROP TABLE "
                 "Users");
         },
         "The table \"Users\" is missing from the database.",
         " has no table \"Users\", yet this Data folder kept books before: its journal holds entries.",
         "none"},
    };
    for (const Lost& lost : cases) {
        SCOPED_TRACE(lost.name);
        const fs::path working = fs::path(lost.name) / "working";
        prepare(
            working,
            {.name = lost.name, .settings = lost.settings, .sql = "", .first_line = "", .plain_words = ""});
        const fs::path here = fs::current_path();
        fs::current_path(working);
        lost.damage();
        fs::current_path(here);
        const auto before = books_files(working / "Data");

        const Ending ending = run(lost.name, true);
        ASSERT_TRUE(ending.status) << "still running after 60 s";
        EXPECT_TRUE(WIFEXITED(*ending.status) && WEXITSTATUS(*ending.status) == 1) << *ending.status;
        EXPECT_EQ(books_files(working / "Data"), before) << "the refused start made or wrote something";
        EXPECT_THAT(ending.errors, HasSubstr("LostBooksError: Data/Database.db"));
        const std::string folder = fs::canonical(working).string();
        const std::string advice = lost.advice == "copy" ? restore_text(folder, "2026-12-30")
                                                         : "There is no sound copy of the database in " +
                                                               folder + "/Data/Backups to put back.";
        EXPECT_EQ(program_process::file_text(fs::path(lost.name) / "message.txt"),
                  ui::main_title("Program Stopped") + "\nTuckbook has stopped. " + lost.words + "\n\n" +
                      folder + "/Data/Database.db" + lost.missing +
                      " No empty books were made in their place.\n\n" + advice + "\n\nThe crash log is " +
                      ending.crash_log_path + ".\nClose\n");
    }
}

// A damaged database, whether SQLite refuses the file or a failure the program has no words for leaves
// behind a file whose integrity check fails, is named by its path with the copy that puts it back; a
// failure beside sound books keeps its plain words.
TEST(FailureShown, ADamagedDatabaseNamesItsFileAndTheCopyToPutBack) {
    const std::string folder = fs::current_path().string();
    const std::string database = folder + "/Data/Database.db";
    const std::string log = "/crash/Crash Log 20261231 0900.txt";
    const auto described = [&](const std::exception_ptr& failure) {
        return describe_failure(failure, fs::path(log)).text;
    };
    const auto failure_of = [](const std::function<void()>& action) {
        try {
            action();
        } catch (...) {
            return std::current_exception();
        }
        ADD_FAILURE() << "no failure";
        return std::exception_ptr();
    };
    const std::exception_ptr unknown =
        std::make_exception_ptr(std::runtime_error("The copy could not be made"));

    init_storage();
    Connection().execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) INSERT INTO Users "
        "(\"First Name\", \"Last Name\", \"Username\", \"Password\") SELECT printf('%040d', i), "
        "printf('%040d', i), 'user' || i, 'plain' FROM n");
    keep_copy("2026-12-30");
    EXPECT_EQ(described(unknown),
              "Tuckbook has stopped. The program met a failure it could not get past.\n\n"
              "The copy could not be made\n\nThe crash log is " +
                  log + ".");

    // The last page, one of the users', overwritten: the start itself still finds every table.
    const std::uintmax_t size = fs::file_size(database_path());
    {
        std::fstream file(database_path(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(size - 4096));
        file << std::string(4096, '\xff');
    }
    const std::string damaged = described(unknown);
    EXPECT_THAT(damaged,
                testing::StartsWith("Tuckbook has stopped. The database file is damaged.\n\nThe copy "
                                    "could not be made\n\n" +
                                    database + ": "));
    EXPECT_THAT(damaged, testing::EndsWith("\n\n" + restore_text(folder, "2026-12-30") +
                                           "\n\nThe crash log is " + log + "."));

    std::ofstream(database_path(), std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
    EXPECT_EQ(described(failure_of([] { start_storage(); })),
              "Tuckbook has stopped. The database file is damaged.\n\n" + database +
                  ": file is not a database\n\n" + restore_text(folder, "2026-12-30") +
                  "\n\nThe crash log is " + log + ".");
}
