// The daily backup of the database: one a day, each a database that opens and reads.
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "data/backup_state.h"
#include "data/journal.h"
#include "data/ledger.h"
#include "data/schema.h"
#include "data_fixture.h"

namespace fs = std::filesystem;

namespace {

// Noon of a local day, so no change of summer time moves it to another date.
std::chrono::system_clock::time_point noon(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

std::vector<std::string> folder_names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Reads a user's balance straight from a backup file, as someone restoring it would find it.
double balance_in(const fs::path& database, const std::string& username) {
    sqlite3* handle = nullptr;
    EXPECT_EQ(sqlite3_open_v2(database.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "SELECT Balance FROM Users WHERE Username = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, username.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    const double balance = found ? sqlite3_column_double(statement, 0) : -1.0;
    sqlite3_finalize(statement);
    sqlite3_close_v2(handle);
    EXPECT_TRUE(found) << database;
    return balance;
}

// Scribbles over the middle of a database's pages, past the file's header and schema.
void scribble_over_middle(const fs::path& file) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
    const std::string scribble(3000, '\x5a');
    stream.write(scribble.data(), static_cast<std::streamsize>(scribble.size()));
}

void insert_users(int count) {
    for (int row = 0; row < count; ++row) {
        insert_user("user" + std::to_string(row), row);
    }
}

// Copies of the file: the server's books are not copied by the program.
class DatabaseBackup : public DataStore {
  protected:
    void SetUp() override {
        SKIP_ON_TEST_SERVER();
        DataStore::SetUp();
    }
};

TEST_F(DatabaseBackup, OneCopyADayHoldingTheDataOfItsFirstStart) {
    insert_user("ada", 5.0);
    backup_database(noon(2026, 3, 1));
    execute_sql("UPDATE Users SET Balance = 7.5 WHERE Username = 'ada'");
    backup_database(noon(2026, 3, 1) + std::chrono::hours(8));  // a later start that day keeps the first copy
    EXPECT_EQ(folder_names("Data/Backups"), std::vector<std::string>{"Database 2026-03-01.db"});
    EXPECT_DOUBLE_EQ(balance_in("Data/Backups/Database 2026-03-01.db", "ada"), 5.0);
    // The copies hold every balance: only their owner may read them.
    EXPECT_EQ(fs::status("Data/Backups").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status("Data/Backups/Database 2026-03-01.db").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    backup_database(noon(2026, 3, 2));
    EXPECT_DOUBLE_EQ(balance_in("Data/Backups/Database 2026-03-02.db", "ada"), 7.5);
}

TEST_F(DatabaseBackup, RestoringACopyBringsBackItsRows) {
    insert_user("grace", 12.25);
    backup_database(noon(2026, 4, 10));
    execute_sql("DELETE FROM Users");
    fs::copy_file("Data/Backups/Database 2026-04-10.db", "Data/Database.db",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(std::get<std::string>(query_value("SELECT Username FROM Users")), "grace");
    EXPECT_EQ(std::get<double>(query_value("SELECT Balance FROM Users")), 12.25);
}

// A copy of a damaged database fails its check: nothing is renamed into place and no older copy goes.
TEST_F(DatabaseBackup, ADamagedDatabaseDeletesNoOlderBackup) {
    for (int row = 0; row < 200; ++row) {
        insert_user("user" + std::to_string(row), row);
    }
    for (int day = 1; day <= 14; ++day) {
        backup_database(noon(2026, 6, day));
    }
    const std::vector<std::string> before = folder_names("Data/Backups");
    scribble_over_middle("Data/Database.db");
    EXPECT_THROW(backup_database(noon(2026, 6, 15)), std::runtime_error);
    EXPECT_EQ(folder_names("Data/Backups"), before);
}

TEST_F(DatabaseBackup, AHalfCopyLeftByAnInterruptedStartIsRedone) {
    insert_user("linus", 3.0);
    fs::create_directories("Data/Backups");
    std::ofstream("Data/Backups/Database 2026-07-01.db.partial") << "cut short";
    backup_database(noon(2026, 7, 1));
    EXPECT_EQ(folder_names("Data/Backups"), std::vector<std::string>{"Database 2026-07-01.db"});
    EXPECT_DOUBLE_EQ(balance_in("Data/Backups/Database 2026-07-01.db", "linus"), 3.0);
}

// Copies before a change carry the minute, and a second change within the hour shares the first one's copy.
TEST_F(DatabaseBackup, ACopyBeforeAChangeIsMadeAtMostOnceAnHour) {
    insert_user("ada", 1.0);
    const auto at = noon(2026, 8, 3) + std::chrono::minutes(5);  // 12:05
    struct Step {
        std::chrono::minutes after;
        double balance;
        std::vector<std::string> names;
    };
    const std::vector<Step> steps = {
        {std::chrono::minutes(0), 1.0, {"Database 2026-08-03 1205.db"}},
        {std::chrono::minutes(59), 2.0, {"Database 2026-08-03 1205.db"}},
        {std::chrono::minutes(60), 3.0, {"Database 2026-08-03 1205.db", "Database 2026-08-03 1305.db"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.after.count());
        execute_sql("UPDATE Users SET Balance = " + std::to_string(step.balance));
        backup_database_before_change(at + step.after);
        EXPECT_EQ(folder_names("Data/Backups"), step.names);
    }
    EXPECT_DOUBLE_EQ(balance_in("Data/Backups/Database 2026-08-03 1205.db", "ada"), 1.0);
    EXPECT_DOUBLE_EQ(balance_in("Data/Backups/Database 2026-08-03 1305.db", "ada"), 3.0);

    // A damaged copy of the last hour does not stand for one: it is moved aside and the copy made.
    write_text_file("Data/Backups/Database 2026-08-03 1305.db", "");
    backup_database_before_change(at + std::chrono::minutes(61));
    EXPECT_EQ(folder_names("Data/Backups/Damaged"), std::vector<std::string>{"Database 2026-08-03 1305.db"});
    EXPECT_DOUBLE_EQ(balance_in("Data/Backups/Database 2026-08-03 1306.db", "ada"), 3.0);
}

// A process killed while it copies leaves only the half copy under its temporary name: nothing counts it,
// and the next backup makes the day's copy whole.
TEST_F(DatabaseBackup, AKillDuringTheCopyLeavesNoCopyAndTheNextStartMakesIt) {
    insert_user("ada", 4.0);
    // Large enough that the copy and its check take a while.
    execute_sql(R"sql(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
                      INSERT INTO Items ("ID", "Name", "Image") SELECT i, 'item ' || i, randomblob(1000000) FROM n)sql");
    fs::create_directories("Data/Backups");
    const fs::path partial = "Data/Backups/Database 2026-09-01.db.partial";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        backup_database(noon(2026, 9, 1));
        _exit(0);
    }
    const auto give_up_at = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(partial) && std::chrono::steady_clock::now() < give_up_at) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ended before it could be cut short";
    // The half copy, and perhaps SQLite's journal of it, but never a copy under the real name.
    std::vector<std::string> left = folder_names("Data/Backups");
    std::erase(left, "Database 2026-09-01.db.partial-journal");
    EXPECT_EQ(left, std::vector<std::string>{"Database 2026-09-01.db.partial"});
    std::ofstream("Data/Backups/Database 2026-09-01.db.partial-journal") << "a journal of the half copy";

    backup_database(noon(2026, 9, 1));
    EXPECT_EQ(folder_names("Data/Backups"), std::vector<std::string>{"Database 2026-09-01.db"});
    EXPECT_DOUBLE_EQ(balance_in("Data/Backups/Database 2026-09-01.db", "ada"), 4.0);
}

// A purchase made while the day's copy is half made goes through at once: it waits for no more than the
// copy's step, and the copy, started again after it, holds it. The step hook keeps the copy half made until
// the purchase is in; a copy that held the database for its whole run would make the purchase fail.
TEST_F(DatabaseBackup, APurchaseDuringTheCopyNeitherFailsNorWaitsForIt) {
    insert_user("ada", 10.0);
    execute_sql(R"sql(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
                      INSERT INTO Items ("ID", "Name", "Stock", "Image")
                      SELECT i, 'item ' || i, 5, randomblob(100000) FROM n)sql");
    std::mutex mutex;
    std::condition_variable changed;
    bool copying = false;
    bool bought = false;
    set_backup_step_hook([&] {
        std::unique_lock lock(mutex);
        if (!copying) {
            copying = true;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(20), [&] { return bought; });
        }
    });
    std::atomic<bool> copy_made = false;
    std::jthread copier([&copy_made] {
        backup_database(noon(2026, 10, 1));
        copy_made = true;
    });
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return copying; }));
    }
    EXPECT_NO_THROW(in_transaction([] {
        set_value_table("Items", "ID", Value{std::int64_t{1}}, "Stock", Value{std::int64_t{4}});
        set_value_table("Users", "Username", Value{std::string("ada")}, "Balance", Value{8.5});
        append_history({.user = "First Last (ada)",
                        .mode = "User",
                        .action = "Purchase",
                        .description = "1 x \"item 1\" for $1.50 each",
                        .total = 1.5,
                        .balance_old = 10.0,
                        .balance_new = 8.5,
                        .stock_old = 5,
                        .stock_new = 4,
                        .profit = 0.5});
    }));
    const bool made_before_the_purchase = copy_made;
    {
        const std::scoped_lock lock(mutex);
        bought = true;
    }
    changed.notify_all();
    copier.join();
    EXPECT_FALSE(made_before_the_purchase);
    EXPECT_DOUBLE_EQ(balance_in("Data/Backups/Database 2026-10-01.db", "ada"), 8.5);
}

// The copy before a trim or a large deletion runs on the window's thread: it checks the new copy, and the
// older copies only by their headers. The day's backup, on its own thread, still checks each one.
TEST_F(DatabaseBackup, TheCopyBeforeAChangeChecksOnlyItself) {
    insert_users(200);
    backup_database(noon(2026, 11, 2));
    backup_database(noon(2026, 11, 3));
    scribble_over_middle("Data/Backups/Database 2026-11-02.db");  // its header still whole
    write_text_file("Data/Backups/Database 2026-11-01.db", "cut short");

    backup_database_before_change(noon(2026, 11, 4));
    EXPECT_EQ(folder_names("Data/Backups"),
              (std::vector<std::string>{"Damaged", "Database 2026-11-02.db", "Database 2026-11-03.db",
                                        "Database 2026-11-04 1200.db"}));
    EXPECT_EQ(folder_names("Data/Backups/Damaged"), std::vector<std::string>{"Database 2026-11-01.db"});

    backup_database(noon(2026, 11, 4));
    EXPECT_EQ(folder_names("Data/Backups/Damaged"),
              (std::vector<std::string>{"Database 2026-11-01.db", "Database 2026-11-02.db"}));

    // The new copy itself is checked whole: a damaged database gives none.
    scribble_over_middle("Data/Database.db");
    EXPECT_THROW(backup_database_before_change(noon(2026, 11, 5)), std::runtime_error);
    EXPECT_FALSE(fs::exists("Data/Backups/Database 2026-11-05 1200.db"));
}

// What the administrator is told comes from why the copy failed.
TEST_F(DatabaseBackup, AFailedCopySaysWhy) {
    const auto fault_of = [](const std::function<void()>& backup) {
        try {
            backup();
        } catch (...) {
            return std::optional(get_backup_fault(std::current_exception()));
        }
        return std::optional<BackupFault>();
    };
    insert_users(200);
    write_text_file("Data/Backups", "a file where the folder belongs");
    EXPECT_EQ(fault_of([] { backup_database(noon(2026, 12, 1)); }), BackupFault::folder_not_writable);
    fs::remove("Data/Backups");

    scribble_over_middle("Data/Database.db");
    EXPECT_EQ(fault_of([] { backup_database(noon(2026, 12, 1)); }), BackupFault::database_damaged);
    write_text_file("Data/Database.db", "not a database at all, but long enough to be read as a header.");
    EXPECT_EQ(fault_of([] { backup_database(noon(2026, 12, 1)); }), BackupFault::database_damaged);

    // A full disk: a Backups folder on a tiny file system, which only root can mount.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting the small tmpfs that is filled needs root";
    }
    fs::remove("Data/Database.db");
    init_storage();
    execute_sql(
        R"sql(INSERT INTO Items ("ID", "Name", "Image") VALUES (1, 'large', randomblob(2000000)))sql");
    fs::create_directories("Data/Backups");
    const fs::path backups = fs::absolute("Data/Backups");
    if (::mount("tmpfs", backups.c_str(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "a tmpfs could not be mounted: " << std::strerror(errno);
    }
    struct Unmount {
        fs::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } const unmount{backups};
    EXPECT_EQ(fault_of([] { backup_database(noon(2026, 12, 1)); }), BackupFault::disk_full);
    EXPECT_TRUE(folder_names("Data/Backups").empty());  // no half copy left on the full disk
}

// A copy by hand is made every time, named with its minute, or its second when that minute has one.
TEST_F(DatabaseBackup, ACopyByHandIsNewEachTime) {
    insert_user("ada", 1.0);
    const auto at = noon(2026, 5, 4) + std::chrono::minutes(7) + std::chrono::seconds(9);  // 12:07:09
    backup_database(at);  // the day's copy, made this morning
    execute_sql("UPDATE Users SET Balance = 2.0");
    EXPECT_EQ(backup_database_now(at), fs::path("Data/Backups/Database 2026-05-04 1207.db"));
    execute_sql("UPDATE Users SET Balance = 3.0");
    EXPECT_EQ(backup_database_now(at), fs::path("Data/Backups/Database 2026-05-04 120709.db"));
    EXPECT_EQ(backup_database_now(at), fs::path("Data/Backups/Database 2026-05-04 120710.db"));
    EXPECT_DOUBLE_EQ(balance_in("Data/Backups/Database 2026-05-04.db", "ada"), 1.0);
    EXPECT_DOUBLE_EQ(balance_in("Data/Backups/Database 2026-05-04 1207.db", "ada"), 2.0);
    EXPECT_DOUBLE_EQ(balance_in("Data/Backups/Database 2026-05-04 120709.db", "ada"), 3.0);

    // A database that is garbage gives no copy.
    write_text_file("Data/Database.db",
                    "garbage where the database was, long enough for a header to be read");
    EXPECT_THROW(backup_database_now(at), std::runtime_error);
    EXPECT_EQ(folder_names("Data/Backups").size(), 4U);

    // Kept as copies of their day: once the day is past the newest 14, one copy of its week stays.
    fs::remove("Data/Database.db");
    fs::copy_file("Data/Backups/Database 2026-05-04.db", "Data/Database.db");
    for (int day = 5; day <= 19; ++day) {
        backup_database(noon(2026, 5, day));
    }
    const std::vector<std::string> names = folder_names("Data/Backups");
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) { return name.starts_with("Database 2026-05-04"); }),
              1);
}

// A restore puts the copy back with an entry in its journal that says so, refuses a damaged copy before it
// touches anything, and never sets two databases aside under one name.
TEST_F(DatabaseBackup, ARestoreIsJournaledAndSetsEachDatabaseAsideApart) {
    insert_user("ada", 6.0);
    backup_database(noon(2026, 2, 10));
    // A copy from before the journal gains one with the restore's entry.
    execute_sql("DROP TABLE Journal");
    backup_database(noon(2026, 2, 11));
    init_journal();
    append_journal({.who = journal_admin, .action = "Balance Set", .subject = "ada"});
    execute_sql("UPDATE Users SET Balance = 1.0");

    const auto at = noon(2026, 2, 12);
    const std::string before_name = "Database before restore 2026-02-12 120000.db";
    struct Restore {
        std::string day;
        std::string aside;
    };
    for (const Restore& restore :
         {Restore{"2026-02-10", before_name},
          Restore{"2026-02-11", "Database before restore 2026-02-12 120000 (2).db"}}) {
        SCOPED_TRACE(restore.day);
        EXPECT_EQ(restore_backup_copy(restore.day, at), fs::path("Data/Backups") / restore.aside);
        const Rows journal = get_data_journal();
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(Row(journal.front().begin() + 3, journal.front().end()),
                  (Row{journal_admin, "Database Restored", "Database " + restore.day + ".db", restore.aside,
                       Value{}}));
        EXPECT_EQ(std::get<double>(query_value("SELECT Balance FROM Users")), 6.0);
    }
    EXPECT_DOUBLE_EQ(balance_in("Data/Backups/" + before_name, "ada"), 1.0);
    EXPECT_EQ(get_data_journal().size(), 1U);  // the second copy had no journal before its restore
    Connection connection;
    EXPECT_NO_THROW(check_database_schema(connection, true));

    // A damaged copy is refused with nothing set aside and the database as it was.
    scribble_over_middle("Data/Backups/Database 2026-02-10.db");
    const std::vector<std::string> before = folder_names("Data/Backups");
    const std::string database = read_text_file("Data/Database.db");
    EXPECT_THROW(restore_backup_copy("2026-02-10", at), std::runtime_error);
    EXPECT_EQ(folder_names("Data/Backups"), before);
    EXPECT_EQ(read_text_file("Data/Database.db"), database);
    EXPECT_FALSE(fs::exists("Data/Database.db.restoring"));
}

}  // namespace
