// The daily backup of the database: one a day, each a database that opens and reads.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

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

using DatabaseBackup = DataStore;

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
    {
        // Scribbles over the middle of the Users table's pages, past the file's header and schema.
        std::fstream file("Data/Database.db", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(fs::file_size("Data/Database.db") / 2));
        const std::string scribble(3000, '\x5a');
        file.write(scribble.data(), static_cast<std::streamsize>(scribble.size()));
    }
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

}  // namespace
