// The daily backup of the database: one a day, the newest 14, each a database that opens and reads.
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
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

TEST_F(DatabaseBackup, KeepsTheNewestFourteenAndLeavesOtherFilesAlone) {
    fs::create_directories("Data/Backups");
    std::ofstream("Data/Backups/notes.txt") << "kept by hand";
    std::ofstream("Data/Backups/Database old.db") << "kept by hand";
    for (int day = 1; day <= 20; ++day) {
        backup_database(noon(2026, 5, day));
    }
    std::vector<std::string> expected;
    for (int day = 7; day <= 20; ++day) {
        expected.push_back("Database 2026-05-" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                           ".db");
    }
    expected.push_back("Database old.db");
    expected.push_back("notes.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_names("Data/Backups"), expected);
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

}  // namespace
