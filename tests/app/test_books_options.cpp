// The books' options of the real executable, without a display: the whole History exported, the database
// checked, backed up, listed and put back, each refusal one line on standard error.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/data.h"
#include "data/data_fixture.h"
#include "data/data_root.h"
#include "data/database.h"
#include "data/journal.h"
#include "program_process.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string error;
};

// With a limit on the size of any file the program writes (as on a disk that fills up), past which a write
// fails.
Outcome run(const std::vector<std::string>& arguments, std::optional<rlim_t> file_size_limit = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        environment.remove(name);  // making a window would abort the process
    }
    QStringList list;
    for (const std::string& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    if (file_size_limit) {
        process.setChildProcessModifier([limit = *file_size_limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &size);
        });
    }
    process.setWorkingDirectory(QString::fromStdString(fs::current_path().string()));
    process.start(TUCKBOOK_EXECUTABLE, list);
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

bool one_error_line(const Outcome& result) {
    return result.error.starts_with("tuckbook: ") && result.error.find('\n') == result.error.size() - 1;
}

void execute(const char* sql) {
    Connection connection;
    connection.execute(sql);
}

// Two rows still in History and two in the archive, their IDs interleaved, with text a spreadsheet would
// run and text that must be quoted.
void make_books() {
    init_storage();
    execute(R"sql(INSERT INTO History ("ID", "Date", "Time", "User", "Mode", "Action", "Description",
        "Total", "Old Balance", "New Balance", "Old Stock", "New Stock", "Profit") VALUES
        (2, '2026-01-02', '10:00:00', 'Alice Archer (alice)', 'User', 'Purchase', '1 x "Cola", cold',
         1.5, 0.0, -1.5, 20, 19, 0.5),
        (4, '2026-01-04', '12:00:00', NULL, 'Admin', 'Event', '=SUM(A1)', NULL, NULL, NULL, NULL, NULL, NULL))sql");
    // The archive is made by the storage set-up, beside History.
    execute(R"sql(INSERT INTO "History Archive" VALUES
        (1, '2026-01-01', '09:00:00', NULL, 'Guest', 'Purchase', '1 x "Gum"', 0.5, NULL, NULL, 5, 4, 0.1,
         0, '2026-01-05', '07:00:00'),
        (3, '2026-01-03', '11:00:00', '@bob', 'User', 'Payment', 'Cash', 5.0, -1.0, 4.0, NULL, NULL, NULL,
         1, '2026-01-05', '08:00:00'))sql");
}

// Each row's ID first, so that "Refund of purchase 3" or the journal's "rows 1, 3" find their rows.
const std::string exported_books =
    "ID,Date,Time,User,Mode,Action,Description,Total,Old Balance,New Balance,Old Stock,New "
    "Stock,Profit,Status\r\n"
    "4,2026-01-04,12:00:00,-,Admin,Event,'=SUM(A1),-,-,-,-,-,-,Current\r\n"
    "3,2026-01-03,11:00:00,'@bob,User,Payment,Cash,$5.00,-$1.00,$4.00,-,-,-,Deleted\r\n"
    "2,2026-01-02,10:00:00,Alice Archer (alice),User,Purchase,\"1 x \"\"Cola\"\", "
    "cold\",$1.50,$0.00,-$1.50,20,19,"
    "$0.50,Current\r\n"
    "1,2026-01-01,09:00:00,-,Guest,Purchase,\"1 x \"\"Gum\"\"\",$0.50,-,-,5,4,$0.10,Archived\r\n";

// Rows enough that an export is written in many pieces and fills a pipe many times over: purchases past the
// books' own IDs, and as many journal entries.
void add_many_rows(int count) {
    const std::string numbers = "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                std::to_string(9 + count) + ") ";
    execute((numbers + R"sql(INSERT INTO History ("ID", "Date", "Time", "User", "Mode", "Action",
        "Description", "Total", "Old Balance", "New Balance", "Old Stock", "New Stock", "Profit")
        SELECT i, '2026-02-01', '10:00:00', 'Ann Lee (ann)', 'User', 'Purchase', '1 x "Tea" for $1.50 each',
            1.5, 2000.0, 1998.5, i, i - 1, 0.5 FROM n)sql")
                .c_str());
    execute((numbers + R"sql(INSERT INTO Journal ("ID", "Date", "Time", "Who", "Action", "Subject",
        "Old Value", "New Value")
        SELECT i, '2026-02-01', '10:00:00', 'Admin', 'Stock Set', 'Tea (ID ' || i || ')', i, i + 1 FROM n)sql")
                .c_str());
}

std::vector<std::string> files_here() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t file_mode(const char* path) {
    struct stat status {};
    return ::lstat(path, &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(BooksOptions, ExportTheWholeHistoryInTheWindowsFormat) {
    make_books();
    const mode_t mask = ::umask(022);
    const Outcome result = run({"--export-history", "books.csv"});
    ::umask(mask);
    EXPECT_EQ(result.status, 0) << result.error;
    EXPECT_EQ(result.out, "4 rows written to books.csv\n");
    EXPECT_EQ(program_process::file_text("books.csv"), exported_books);
    EXPECT_EQ(file_mode("books.csv"), 0600u) << "the books are their owner's alone";

    // Without the archive, every row is current; a file that cannot be written is refused in one line.
    execute(R"sql(DROP TABLE "History Archive")sql");
    ASSERT_EQ(::chmod("books.csv", 0644), 0);
    EXPECT_EQ(run({"--export-history", "books.csv"}).status, 0);
    EXPECT_EQ(program_process::file_text("books.csv").find("Archived"), std::string::npos);
    EXPECT_EQ(file_mode("books.csv"), 0600u) << "a file replaced is made private too";
    const Outcome unwritable = run({"--export-history", "no folder/books.csv"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(one_error_line(unwritable)) << unwritable.error;
}

// "-" is standard output, where the CSV is then all that is written; "--" ends the options, "=" gives a
// value.
TEST(BooksOptions, ExportToStandardOutputAndTheUsualFormsOfTheLine) {
    make_books();
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--export-history", "-"}, {"--export-history=-"}, {"--export-history", "-", "--"}}) {
        SCOPED_TRACE(arguments.size());
        const Outcome result = run(arguments);
        EXPECT_EQ(result.status, 0) << result.error;
        EXPECT_EQ(result.out, exported_books);
        EXPECT_TRUE(result.error.empty()) << result.error;
    }
    EXPECT_FALSE(fs::exists("-"));

    // A file named like an option, given after "=" or as the value itself.
    EXPECT_EQ(run({"--export-history=--books.csv"}).status, 0);
    EXPECT_EQ(run({"--export-history", "-books.csv"}).status, 0);
    EXPECT_EQ(program_process::file_text("--books.csv"), exported_books);
    EXPECT_EQ(program_process::file_text("-books.csv"), exported_books);
    const Outcome operand = run({"--export-history", "a.csv", "--", "b.csv"});
    EXPECT_EQ(operand.status, 2);
    EXPECT_FALSE(fs::exists("a.csv"));
}

// An export never puts a new file in the place of a symbolic link or a read-only file, and an empty name
// is no file at all: each refused in one line, with nothing written.
TEST(BooksOptions, AnExportRefusesWhatItMustNotReplace) {
    make_books();
    std::ofstream("kept.csv") << "kept";
    fs::create_symlink("kept.csv", "link.csv");
    std::ofstream("locked.csv") << "locked";
    fs::permissions("locked.csv", fs::perms::owner_read);
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    for (const Case& test : std::vector<Case>{
             {{"--export-history", "link.csv"}, 1},
             {{"--export-journal", "link.csv"}, 1},
             {{"--export-history", "locked.csv"}, 1},
             {{"--export-journal", "locked.csv"}, 1},
             {{"--export-history", ""}, 2},
             {{"--export-journal="}, 2},
         }) {
        SCOPED_TRACE(test.arguments.back());
        const Outcome result = run(test.arguments);
        EXPECT_EQ(result.status, test.status);
        EXPECT_TRUE(one_error_line(result)) << result.error;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
    EXPECT_TRUE(fs::is_symlink("link.csv"));
    EXPECT_EQ(program_process::file_text("kept.csv"), "kept");
    EXPECT_EQ(program_process::file_text("locked.csv"), "locked");
}

// The journal in the same form: newest first, its ID first, an absent value as the empty marker. What
// people typed (names, subjects, values typed) is guarded and quoted as History's typed cells are; the
// money and numbers the program wrote are not, whatever sign they begin with. Reading goes on while the
// program runs.
TEST(BooksOptions, ExportTheJournalInTheSameForm) {
    make_books();
    execute(
        R"sql(INSERT INTO Journal ("ID", "Date", "Time", "Who", "Action", "Subject", "Old Value", "New Value")
        VALUES (1, '2026-01-01', '09:00:00', 'Admin', 'Item Created', 'New Item 1 (ID 1)', NULL, NULL),
               (2, '2026-01-02', '10:00:00', 'Admin', 'Name Set', 'New Item 1 (ID 1)', 'New Item 1',
                '=HYPERLINK("x")'),
               (3, '2026-01-03', '11:00:00', '@ann', 'Balance Set', 'Ann, Lee (@ann)', '-$28.25', '$0.00'),
               (4, '2026-01-04', '12:00:00', 'Admin', 'Stock Set', '-Gum (ID 2)', '-3', '+5'),
               (5, '2026-01-05', '13:00:00', 'Admin', 'Barcode Set', '@Gum (ID 2)', '-$1.5', '-1+2'))sql");
    ASSERT_TRUE(lock_data_folder());
    const Outcome result = run({"--export-journal", "journal.csv"});
    unlock_data_folder();
    EXPECT_EQ(result.status, 0) << result.error;
    EXPECT_EQ(result.out, "5 rows written to journal.csv\n");
    EXPECT_EQ(
        program_process::file_text("journal.csv"),
        "ID,Date,Time,Who,Action,Subject,Old Value,New Value\r\n"
        "5,2026-01-05,13:00:00,Admin,Barcode Set,'@Gum (ID 2),'-$1.5,'-1+2\r\n"
        "4,2026-01-04,12:00:00,Admin,Stock Set,'-Gum (ID 2),-3,'+5\r\n"
        "3,2026-01-03,11:00:00,'@ann,Balance Set,\"Ann, Lee (@ann)\",-$28.25,$0.00\r\n"
        "2,2026-01-02,10:00:00,Admin,Name Set,New Item 1 (ID 1),New Item 1,\"'=HYPERLINK(\"\"x\"\")\"\r\n"
        "1,2026-01-01,09:00:00,Admin,Item Created,New Item 1 (ID 1),-,-\r\n");
    EXPECT_EQ(file_mode("journal.csv"), 0600u);
    EXPECT_EQ(run({"--export-journal", "-"}).out, program_process::file_text("journal.csv"));

    // A database from before the journal has none to give: the headings alone, and the database gains none.
    execute("DROP TABLE Journal");
    const Outcome older = run({"--export-journal", "journal.csv"});
    EXPECT_EQ(older.status, 0) << older.error;
    EXPECT_EQ(program_process::file_text("journal.csv"),
              "ID,Date,Time,Who,Action,Subject,Old Value,New Value\r\n");
    Connection connection;
    EXPECT_FALSE(connection.prepare("SELECT 1 FROM sqlite_master WHERE name = 'Journal'").step());
}

// An export whose write fails part way fails in one line and leaves the file that was there as it was, with
// no part of the new one beside it.
TEST(BooksOptions, AnExportCutShortLeavesTheOldFile) {
    make_books();
    add_many_rows(3000);
    constexpr rlim_t limit = 128 * 1024;
    for (const char* option : {"--export-history", "--export-journal"}) {
        SCOPED_TRACE(option);
        ASSERT_EQ(run({option, "whole.csv"}).status, 0);
        ASSERT_GT(fs::file_size("whole.csv"), limit);
        fs::remove("whole.csv");
        std::ofstream("kept.csv") << "old";
        const Outcome result = run({option, "kept.csv"}, limit);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(one_error_line(result)) << result.error;
        EXPECT_TRUE(result.out.empty()) << result.out;
        EXPECT_EQ(program_process::file_text("kept.csv"), "old");
        EXPECT_EQ(files_here(), (std::vector<std::string>{"Data", "kept.csv"}));
    }
}

// Standard output that nobody reads (a pager left open) does not hold the books: the running program's next
// write goes through while the export waits to be read, and the export still comes whole as it was read.
TEST(BooksOptions, AnExportToAStalledOutputLetsTheProgramWrite) {
    make_books();
    add_many_rows(3000);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[0]);
        ::close(ends[1]);
        ::execl(TUCKBOOK_EXECUTABLE, TUCKBOOK_EXECUTABLE, "--export-history", "-",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const program_process::KillAtEnd kill_at_end(pid);
    ::close(ends[1]);
    pollfd output{ends[0], POLLIN, 0};
    ASSERT_EQ(::poll(&output, 1, 30'000), 1);
    // The pipe is full long before the export is: a read lock still held would make this write wait its
    // five seconds in vain and fail.
    append_history({.mode = "Admin", .action = "Event", .description = "Written meanwhile", .profit = 1.0});
    std::string exported;
    char piece[65536];
    for (ssize_t count = 0; (count = ::read(ends[0], piece, sizeof piece)) > 0;) {
        exported.append(piece, static_cast<std::size_t>(count));
    }
    ::close(ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(std::count(exported.begin(), exported.end(), '\n'), 1 + 4 + 3000);
    EXPECT_TRUE(exported.ends_with(exported_books.substr(exported_books.find("\r\n2,"))));
    EXPECT_EQ(exported.find("Written meanwhile"), std::string::npos);
}

TEST(BooksOptions, CheckCountsTheTablesAndFailsOnADamagedSchema) {
    make_books();
    const Outcome sound = run({"--check"});
    EXPECT_EQ(sound.status, 0) << sound.error;
    EXPECT_NE(sound.out.find("History: 2 rows\n"), std::string::npos) << sound.out;
    EXPECT_NE(sound.out.find("History Archive: 2 rows\n"), std::string::npos) << sound.out;
    EXPECT_NE(sound.out.find("Users: 0 rows\n"), std::string::npos) << sound.out;
    EXPECT_TRUE(sound.error.empty());

    // A database from before a table was added is sound: the next start adds the table.
    execute("DROP TABLE Journal");
    const Outcome older = run({"--check"});
    EXPECT_EQ(older.status, 0) << older.error;
    EXPECT_NE(older.out.find("Journal: none yet, made at the next start\n"), std::string::npos) << older.out;
    EXPECT_TRUE(older.error.empty()) << older.error;

    execute(R"sql(ALTER TABLE Items ADD COLUMN "Colour" TEXT)sql");
    const Outcome damaged = run({"--check"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_TRUE(one_error_line(damaged)) << damaged.error;
    EXPECT_NE(damaged.error.find("Items"), std::string::npos) << damaged.error;
}

// The version is said first; an older one is sound and left as it is for the next start to upgrade, a newer
// one is a fault.
TEST(BooksOptions, CheckSaysTheVersionAndLeavesAnOlderOneToTheNextStart) {
    const struct {
        std::int64_t version;
        int status;
        std::string first_line;
        std::string errors;
    } cases[] = {
        {3, 0, "Database version: 3", ""},
        {0, 0,
         "Database version: 0, older than this program's 3: the next start upgrades it, after a copy into "
         "Data/Backups",
         ""},
        {999, 1, "Database version: 999",
         "tuckbook: Data/Database.db is of version 999 of the database, newer than version 3, the newest "
         "this "
         "program keeps: a newer version of the program wrote it, and only such a one can open it\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.version);
        fs::remove_all("Data");
        make_books();
        execute(("PRAGMA user_version = " + std::to_string(test.version)).c_str());
        close_database();
        const std::string before = program_process::file_text(database_path());
        const Outcome result = run({"--check"});
        EXPECT_EQ(result.status, test.status);
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')), test.first_line) << result.out;
        EXPECT_EQ(result.error, test.errors);
        EXPECT_EQ(result.out.find("The database is sound.") != std::string::npos, test.status == 0)
            << result.out;
        EXPECT_EQ(program_process::file_text(database_path()), before);
        EXPECT_FALSE(fs::exists(backups_folder_path()));
    }
}

// Each table that every copy holds and the database lacks is a fault of its own line, and so is a database
// missing from its Data folder; --check makes nothing in their place.
TEST(BooksOptions, CheckFaultsEveryMissingTableAndAMissingDatabase) {
    const std::string missing = "tuckbook: Data/Database.db: the table ";
    const struct {
        const char* name;
        const char* sql;  // or none: the file emptied
        bool removed;
        std::string errors;
    } cases[] = {
        {"two tables dropped", "DROP TABLE Users; DROP TABLE History", false,
         missing + "\"Users\" is missing\n" + missing + "\"History\" is missing\n"},
        {"0-byte file", nullptr, false,
         missing + "\"Users\" is missing\n" + missing + "\"Items\" is missing\n" + missing +
             "\"Notifications\" is missing\n" + missing + "\"History\" is missing\n"},
        {"file removed", nullptr, true, "tuckbook: Data/Database.db does not exist\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove_all("Data");
        make_books();
        if (test.removed) {
            fs::remove(database_path());
        } else if (test.sql == nullptr) {
            fs::resize_file(database_path(), 0);
        } else {
            execute(test.sql);
        }
        const Outcome result = run({"--check"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.error, test.errors);
        EXPECT_EQ(result.out.find("The database is sound."), std::string::npos) << result.out;
        EXPECT_EQ(fs::exists(database_path()), !test.removed);
    }
}

// Every path printed is whole: the installed launcher runs these in the data folder, not where the user
// stands.
TEST(BooksOptions, BackupListAndRestore) {
    make_books();
    const Outcome backup = run({"--backup"});
    ASSERT_EQ(backup.status, 0) << backup.error;
    const fs::path copy = backup.out.substr(0, backup.out.size() - 1);
    EXPECT_TRUE(copy.is_absolute()) << backup.out;
    EXPECT_TRUE(fs::is_regular_file(copy)) << backup.out;
    EXPECT_EQ(run({"--list-backups"}).out, copy.string() + "\n");

    // A row written after the backup is gone once the backup is back, and kept in the file set aside; the
    // journal of the database put back says why.
    execute(R"sql(DELETE FROM History WHERE "ID" = 4)sql");
    const std::string day = copy.filename().string().substr(9, 10);  // "Database YYYY-MM-DD HHMM.db"
    const Outcome restored = run({"--restore", day});
    ASSERT_EQ(restored.status, 0) << restored.error;
    EXPECT_EQ(get_data_table("History").size(), 2U);
    std::vector<fs::path> aside;
    for (const fs::directory_entry& entry : fs::directory_iterator(backups_folder_path())) {
        if (entry.path().filename().string().starts_with("Database before restore " + day + " ")) {
            aside.push_back(fs::absolute(entry.path()));
        }
    }
    ASSERT_EQ(aside.size(), 1U) << restored.out;
    EXPECT_EQ(restored.out, "The database was set aside as " + aside.front().string() +
                                " and the backup of " + day + " put in its place.\n");
    EXPECT_EQ(run({"--list-backups"}).out, copy.string() + "\n" + aside.front().string() + "\n");
    const Rows journal = get_data_journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front()[4], Value{std::string("Database Restored")});
    EXPECT_EQ(journal.front()[6], Value{aside.front().filename().string()});

    // Refused while the program holds the Data folder; reading goes on, and so does a backup, made anew.
    ASSERT_TRUE(lock_data_folder());
    const Outcome locked = run({"--restore", day});
    EXPECT_EQ(locked.status, 1);
    EXPECT_TRUE(one_error_line(locked)) << locked.error;
    EXPECT_EQ(run({"--check"}).status, 0);
    const Outcome again = run({"--backup"});
    EXPECT_EQ(again.status, 0) << again.error;
    EXPECT_NE(again.out, backup.out);
    EXPECT_TRUE(fs::is_regular_file(again.out.substr(0, again.out.size() - 1))) << again.out;
    unlock_data_folder();

    // A database lost altogether is put back too, with nothing to set aside; two restores within one second
    // set their databases aside apart.
    fs::remove(database_path());
    const Outcome lost = run({"--restore", day});
    EXPECT_EQ(lost.status, 0) << lost.error;
    EXPECT_EQ(lost.out,
              "There was no database to set aside; the backup of " + day + " was put in its place.\n");
    EXPECT_EQ(get_data_table("History").size(), 2U);
    EXPECT_EQ(run({"--restore", day}).status, 0);
    EXPECT_EQ(run({"--restore", day}).status, 0);
    std::size_t set_aside = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(backups_folder_path())) {
        set_aside += entry.path().filename().string().starts_with("Database before restore ") ? 1 : 0;
    }
    EXPECT_EQ(set_aside, 3U);

    // No path is given from the data folder, failures' included.
    fs::remove_all(backups_folder_path());
    EXPECT_EQ(run({"--list-backups"}).out,
              "There are no backups in " + fs::absolute(backups_folder_path()).string() + ".\n");
    const Outcome none = run({"--restore", day});
    EXPECT_NE(none.error.find(" in " + fs::absolute(backups_folder_path()).string()), std::string::npos)
        << none.error;
}

TEST(BooksOptions, RefusalsAreOneLineAndTouchNothing) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    const std::vector<Case> without_data = {
        {{"--check"}, 1},  {{"--export-history", "a.csv"}, 1}, {{"--export-journal", "a.csv"}, 1},
        {{"--backup"}, 1}, {{"--restore", "2026-01-01"}, 1},
    };
    for (const Case& test : without_data) {
        SCOPED_TRACE(test.arguments.front());
        const Outcome result = run(test.arguments);
        EXPECT_EQ(result.status, test.status);
        EXPECT_TRUE(test.status == 0 ? result.error.empty() : one_error_line(result)) << result.error;
        EXPECT_FALSE(fs::exists("Data"));
    }
    make_books();
    const std::vector<Case> wrong = {
        {{"--restore", "2026-02-30"}, 1},  // no such day
        {{"--restore", "2020-01-01"}, 1},  // no backup of that day
        {{"--restore"}, 2},
        {{"--export-history"}, 2},
        {{"--export-journal"}, 2},
        {{"--export-journal", "no folder/journal.csv"}, 1},
        {{"--check", "now"}, 2},
        {{"--help", "--check"}, 2},
    };
    for (const Case& test : wrong) {
        SCOPED_TRACE(test.arguments.back());
        const Outcome result = run(test.arguments);
        EXPECT_EQ(result.status, test.status) << result.error;
        EXPECT_TRUE(result.error.starts_with("tuckbook: ")) << result.error;
        if (test.status == 1) {
            EXPECT_TRUE(one_error_line(result)) << result.error;
        }
    }
    EXPECT_FALSE(fs::exists("Data/Backups/Damaged"));
    EXPECT_EQ(get_data_table("History").size(), 2U);

    // A database that is garbage has no copy to give.
    fs::remove_all(backups_folder_path());
    std::ofstream(database_path()) << std::string(4096, 'x');
    const Outcome garbage = run({"--backup"});
    EXPECT_EQ(garbage.status, 1);
    EXPECT_TRUE(one_error_line(garbage)) << garbage.error;
    EXPECT_TRUE(!fs::exists(backups_folder_path()) || fs::is_empty(backups_folder_path()));
}

}  // namespace

// A counter whose books are on a server: --init-server makes them once, the exports read them there, and
// the options of the file's copies and check are refused; each failure is one line, and no password
// given is ever repeated.
TEST(BooksOptions, OnAServerTheTablesAreMadeOnceAndTheExportsReadThem) {
    const Outcome password = run({"--init-server", "postgresql://ann:hunter2@books.example/club"});
    EXPECT_EQ(password.status, 1);
    EXPECT_TRUE(one_error_line(password)) << password.error;
    EXPECT_THAT(password.error, testing::HasSubstr("The connection string holds a password"));
    EXPECT_THAT(password.error, testing::Not(testing::HasSubstr("hunter2")));
    const Outcome unreachable =
        run({"--init-server", "host=/nonexistent/tuckbook port=5499 dbname=club connect_timeout=2"});
    EXPECT_EQ(unreachable.status, 1);
    EXPECT_TRUE(one_error_line(unreachable)) << unreachable.error;
    EXPECT_THAT(
        unreachable.error,
        testing::HasSubstr("could not be reached (host /nonexistent/tuckbook, port 5499, database club)"));
    EXPECT_FALSE(fs::exists("Data"));
    if (!on_test_server()) {
        return;  // the rest needs a server
    }

    const std::string schema = "tuckbook_test_options_" + std::to_string(::getpid());
    choose_books_server(*test_server_url());
    execute(("CREATE SCHEMA " + schema).c_str());
    const std::string url = test_server_url_in(*test_server_url(), schema);
    const Outcome made = run({"--init-server", url});
    EXPECT_EQ(made.status, 0) << made.error;
    EXPECT_THAT(made.out, testing::MatchesRegex("The books' tables, at version 3, were made on the server "
                                                "\\(host .*, port .*, database .*\\)\\.\n"));
    const Outcome again = run({"--init-server", url});
    EXPECT_EQ(again.status, 1);
    EXPECT_THAT(again.error, testing::HasSubstr("already holds \"Users\""));

    init_directory();
    init_settings();
    set_value_settings({{std::string(database_url_setting), SettingValue{url}}});
    make_books();
    EXPECT_EQ(books_form(), BooksForm::server);
    EXPECT_FALSE(fs::exists(database_path()));
    const Outcome exported = run({"--export-history", "-"});
    EXPECT_EQ(exported.status, 0) << exported.error;
    EXPECT_EQ(exported.out, exported_books);
    for (const char* option : {"--check", "--backup", "--list-backups"}) {
        const Outcome refused = run({option});
        EXPECT_EQ(refused.status, 1) << option;
        EXPECT_EQ(refused.error, "tuckbook: " + std::string(option) +
                                     " works on the Data folder's file, and the setting \"Database URL\" in "
                                     "Data/Settings.yaml keeps these books on a server\n");
    }
    choose_books_server(*test_server_url());
    execute(("DROP SCHEMA " + schema + " CASCADE").c_str());
}
