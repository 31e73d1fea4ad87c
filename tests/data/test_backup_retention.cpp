// Which copies the Backups folder keeps after a new one: only sound copies count, a name dated in the future
// counts for nothing, damaged files go to Backups/Damaged/, and the past thins out by days, weeks and months.
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data_fixture.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// Noon of a local day, so no change of summer time moves it to another date.
system_clock::time_point noon(year_month_day date) {
    std::tm local{};
    local.tm_year = static_cast<int>(date.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&local));
}

constexpr year_month_day today = 2026y / July / 15;  // a Wednesday

std::string copy_name(year_month_day date, const std::string& time = "") {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return std::string("Database ") + text + (time.empty() ? "" : " " + time) + ".db";
}

year_month_day days_before(year_month_day date, int days) {
    return year_month_day(sys_days(date) - std::chrono::days(days));
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
            }
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

enum class Kind { sound, empty, text, half, other_tables, before_attempts };

struct File {
    std::string name;
    Kind kind = Kind::sound;
};

struct Case {
    const char* description;
    std::vector<File> files;
    std::vector<std::string> kept;     // in Backups, today's new copy included
    std::vector<std::string> damaged;  // in Backups/Damaged
};

// The folder the issue was found with: twenty empty files named like backups and one copy dated in the
// future, beside thirteen real copies.
Case empty_names_and_a_future_one() {
    Case test{.description = "empty files and a future name",
              .files = {},
              .kept = {copy_name(today)},
              .damaged = {}};
    for (int day = 1; day <= 13; ++day) {
        test.files.push_back({copy_name(days_before(today, day))});
        test.kept.push_back(copy_name(days_before(today, day)));
    }
    for (int day = 14; day <= 33; ++day) {
        test.files.push_back({copy_name(days_before(today, day)), Kind::empty});
        test.damaged.push_back(copy_name(days_before(today, day)));
    }
    test.files.push_back({copy_name(2027y / January / 1)});
    test.files.push_back({copy_name(2026y / July / 16), Kind::empty});  // not even looked at
    test.kept.push_back(copy_name(2027y / January / 1));
    test.kept.push_back(copy_name(2026y / July / 16));
    return test;
}

// A copy every day for sixteen months, and one made before a change ten days ago.
Case days_then_weeks_then_months() {
    Case test{.description = "days, weeks and months", .files = {}, .kept = {}, .damaged = {}};
    for (sys_days day = sys_days(2025y / March / 1); day < sys_days(today); day += std::chrono::days(1)) {
        test.files.push_back({copy_name(year_month_day(day))});
    }
    test.files.push_back({copy_name(2026y / July / 5, "1415")});
    // The 14 newest days (July 2 to 15), that day's second copy with them.
    for (int day = 0; day < 14; ++day) {
        test.kept.push_back(copy_name(days_before(today, day)));
    }
    test.kept.push_back(copy_name(2026y / July / 5, "1415"));
    // Then the Monday (the oldest copy) of each of 8 weeks: June 29, the week July 1 is in, back to May 11.
    for (int week = 0; week < 8; ++week) {
        test.kept.push_back(copy_name(days_before(2026y / June / 29, 7 * week)));
    }
    // Then the first of each of 12 months: May 2026 (its days before May 11) back to June 2025.
    for (const year_month_day first :
         {2026y / May / 1, 2026y / April / 1, 2026y / March / 1, 2026y / February / 1, 2026y / January / 1,
          2025y / December / 1, 2025y / November / 1, 2025y / October / 1, 2025y / September / 1,
          2025y / August / 1, 2025y / July / 1, 2025y / June / 1}) {
        test.kept.push_back(copy_name(first));
    }
    return test;
}

class BackupRetention : public DataStore {
  protected:
    void SetUp() override {
        SKIP_ON_TEST_SERVER();
        DataStore::SetUp();
        insert_user("ada", 5.0);
        init_attempts();
        // One sound copy, made once and placed under every name a case needs.
        backup_database(noon(2000y / January / 1));
        fs::rename("Data/Backups/" + copy_name(2000y / January / 1), "sound.db");
        fs::copy_file("sound.db", "half.db");
        fs::resize_file("half.db", fs::file_size("sound.db") / 2);
        sqlite3* other = nullptr;
        sqlite3_open("other.db", &other);
        sqlite3_exec(other, "CREATE TABLE Users (Name TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        // A copy made before the program kept its password tries: the books are whole in it.
        fs::copy_file("sound.db", "before attempts.db");
        sqlite3* before = nullptr;
        sqlite3_open("before attempts.db", &before);
        ASSERT_EQ(sqlite3_exec(before, "DROP TABLE Attempts", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(before);
    }

    static void place(const File& file) {
        const fs::path path = fs::path("Data/Backups") / file.name;
        switch (file.kind) {
            case Kind::sound:
                fs::copy_file("sound.db", path);
                break;
            case Kind::empty:
                std::ofstream{path};
                break;
            case Kind::text:
                std::ofstream{path} << "not a database";
                break;
            case Kind::half:
                fs::copy_file("half.db", path);
                break;
            case Kind::other_tables:
                fs::copy_file("other.db", path);
                break;
            case Kind::before_attempts:
                fs::copy_file("before attempts.db", path);
                break;
        }
    }
};

TEST_F(BackupRetention, KeepsOnlySoundCopiesByDaysWeeksAndMonths) {
    const std::vector<Case> cases = {
        {.description = "an empty folder", .files = {}, .kept = {copy_name(today)}, .damaged = {}},
        empty_names_and_a_future_one(),
        {.description = "damaged files of every kind",
         .files = {{copy_name(2026y / July / 1), Kind::text},
                   {copy_name(2026y / July / 2), Kind::half},
                   {copy_name(2026y / July / 3), Kind::other_tables},
                   {copy_name(2026y / July / 4, "0930"), Kind::empty},
                   {copy_name(2026y / July / 5)},
                   {copy_name(2026y / July / 6), Kind::before_attempts},
                   {"Database old.db", Kind::empty},
                   {"notes.txt", Kind::text}},
         .kept = {copy_name(today), copy_name(2026y / July / 5), copy_name(2026y / July / 6),
                  "Database old.db", "notes.txt"},
         .damaged = {copy_name(2026y / July / 1), copy_name(2026y / July / 2), copy_name(2026y / July / 3),
                     copy_name(2026y / July / 4, "0930")}},
        days_then_weeks_then_months(),
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.description);
        fs::remove_all("Data/Backups");
        fs::create_directory("Data/Backups");
        for (const File& file : test.files) {
            place(file);
        }
        backup_database(noon(today));
        EXPECT_EQ(names_in("Data/Backups"), sorted(test.kept));
        EXPECT_EQ(names_in("Data/Backups/Damaged"), sorted(test.damaged));
    }
}

// Today's copy damaged after it was made is moved aside at the next start and made again; a damaged file
// never goes over an earlier one of the same name.
TEST_F(BackupRetention, TodaysDamagedCopyIsMovedAsideAndMadeAgain) {
    fs::create_directories("Data/Backups");
    std::ofstream("Data/Backups/" + copy_name(today)) << "damaged before the first start";
    backup_database(noon(today));
    EXPECT_EQ(fs::status("Data/Backups/Damaged").permissions() & fs::perms::all, fs::perms::owner_all);
    fs::copy_file("half.db", "Data/Backups/" + copy_name(today), fs::copy_options::overwrite_existing);
    backup_database(noon(today) + hours(3));
    EXPECT_EQ(names_in("Data/Backups"), std::vector<std::string>{copy_name(today)});
    EXPECT_EQ(read_text_file("Data/Backups/Damaged/" + copy_name(today)), "damaged before the first start");
    EXPECT_EQ(fs::file_size("Data/Backups/Damaged/Database 2026-07-15 (2).db"), fs::file_size("half.db"));

    sqlite3* copy = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(("Data/Backups/" + copy_name(today)).c_str(), &copy, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(copy, "SELECT Username FROM Users", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "ada");
    sqlite3_finalize(statement);
    sqlite3_close_v2(copy);
}

}  // namespace
