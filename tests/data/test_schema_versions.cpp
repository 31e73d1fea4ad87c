// The versions of the database's layout: a database of every earlier release is upgraded at start, one
// step a transaction after a copy, and keeps every row; a newer one is refused with nothing written; a
// column added later is one step whose table compares equal to a new one's.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/journal.h"
#include "data/ledger.h"
#include "data/lost_books.h"
#include "data/schema.h"
#include "data_fixture.h"
#include "old_books.h"

namespace fs = std::filesystem;
using old_books::Release;

namespace {

const std::string settings_done =
    "Admin Password: '7061'\nGuest Mode Enabled: false\nLaunch Program Setup Wizard: false\n"
    "Max User Debt: 30.0\n";
const std::string settings_due =
    "Admin Password: '7061'\nGuest Mode Enabled: false\nLaunch Program Setup Wizard: true\n"
    "Max User Debt: 30.0\n";

struct Closer {
    void operator()(sqlite3* database) const noexcept { sqlite3_close_v2(database); }
};

std::unique_ptr<sqlite3, Closer> open_file(const std::string& path) {
    sqlite3* database = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << path;
    return std::unique_ptr<sqlite3, Closer>(database);
}

// Every row of every table (AUTOINCREMENT's counters in sqlite_sequence too), by table.
std::map<std::string, Rows> every_row(const std::string& path = database_path()) {
    const auto database = open_file(path);
    std::map<std::string, Rows> rows;
    for (const Row& table :
         Statement(database.get(), "SELECT name FROM sqlite_master WHERE type = 'table'").rows()) {
        const std::string name = value_text(table.front());
        rows[name] = Statement(database.get(), "SELECT * FROM \"" + name + "\" ORDER BY rowid").rows();
    }
    return rows;
}

std::int64_t version_of(const std::string& path = database_path()) {
    const auto database = open_file(path);
    Statement version(database.get(), "PRAGMA user_version");
    version.step();
    return value_whole_number(version.column(0));
}

std::map<std::string, std::string> statements_in(sqlite3* database) {
    std::map<std::string, std::string> statements;
    for (const Row& row :
         Statement(database, "SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL").rows()) {
        statements[value_text(row[0])] = value_text(row[1]);
    }
    return statements;
}

// What SQLite stores for the tables of a database made new from these layouts.
std::map<std::string, std::string> new_statements(std::span<const TableSchema> tables) {
    sqlite3* opened = nullptr;
    sqlite3_open(":memory:", &opened);
    const std::unique_ptr<sqlite3, Closer> database(opened);
    for (const TableSchema& table : tables) {
        Statement(database.get(), table.definition).step();
    }
    return statements_in(database.get());
}

std::vector<fs::path> copies() {
    std::vector<fs::path> found;
    if (fs::is_directory(backups_folder_path())) {
        for (const auto& entry : fs::directory_iterator(backups_folder_path())) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Every file and folder of Data, each file by a hash of its bytes, so that a difference stays short.
std::map<std::string, std::size_t> folder_contents() {
    std::map<std::string, std::size_t> contents;
    for (const auto& entry : fs::recursive_directory_iterator(data_root())) {
        contents[entry.path().string()] =
            entry.is_regular_file() ? std::hash<std::string>{}(read_text_file(entry.path())) : 0;
    }
    return contents;
}

}  // namespace

TEST(SchemaVersions, EveryEarlierReleaseIsUpgradedAtStartAndKeepsEveryRow) {
    const struct {
        const char* name;
        Release release;
    } cases[] = {
        {"the first four tables", Release::first},
        {"the eight of version 1", Release::second},
        {"every table, yet version 0", Release::latest},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove_all("Data");
        close_database();
        old_books::make_books(test.release);
        write_text_file(settings_path(), settings_done);
        const std::map<std::string, Rows> before = every_row();
        ASSERT_EQ(version_of(), 0);
        // A copy before a change ten minutes ago does not stand for the one before the upgrade.
        backup_database_before_change(std::chrono::system_clock::now() - std::chrono::minutes(10));

        start_storage();
        EXPECT_EQ(version_of(), schema_version);
        std::map<std::string, Rows> after = every_row();
        for (const auto& [table, rows] : before) {
            EXPECT_EQ(after[table], rows) << table;
        }
        for (const TableSchema& table : database_tables) {
            EXPECT_TRUE(after.contains(std::string(table.name))) << table.name;
        }
        // Word for word the statements of a new database, so that the start check takes them at once.
        Connection connection;
        EXPECT_EQ(statements_in(connection.handle()), new_statements(database_tables));

        // The copy before the upgrade is the database as its release kept it.
        const std::vector<fs::path> made = copies();
        ASSERT_EQ(made.size(), 2U);
        EXPECT_EQ(version_of(made.back()), 0);
        EXPECT_EQ(every_row(made.back()), before);

        // Upgraded, it is the newest version's: the next start only reads it.
        const auto upgraded = folder_contents();
        start_storage();
        EXPECT_EQ(folder_contents(), upgraded);
    }
}

// What a start refuses in an older database, it refuses before the copy and the upgrade; what the older
// database lacks of its own version and was never in every copy is made.
TEST(SchemaVersions, AnOlderDatabaseIsRefusedUntouchedOrGivenWhatItLacks) {
    const struct {
        const char* name;
        Release release;
        const char* change;
        const char* refusal;  // the refusal's message, or none when the start goes on
        bool kept = true;     // whether the setup wizard was completed: a sign of books kept before
    } cases[] = {
        {"the first release without Users", Release::first, "DROP TABLE Users",
         "Data/Database.db has no table \"Users\""},
        {"the first release with another Items", Release::first,
         "ALTER TABLE Items ADD COLUMN \"Colour\" TEXT",
         "the table \"Items\" differs from the one the program keeps: it has the extra column \"Colour\""},
        {"every table, yet version 0, with another Purchases", Release::latest,
         "ALTER TABLE Purchases RENAME COLUMN \"Item ID\" TO \"Item\"",
         "column 3 (\"Item ID\") has the name \"Item\" where \"Item ID\" belongs"},
        {"the second release without its Journal", Release::second, "DROP TABLE Journal", nullptr},
        {"the first release without Users where no books were kept", Release::first,
         "DROP TABLE Users; DELETE FROM Items; DELETE FROM Notifications; DELETE FROM History", nullptr,
         false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove_all("Data");
        close_database();
        old_books::make_books(test.release);
        write_text_file(settings_path(), settings_done);
        execute_sql(test.change);
        if (!test.kept) {
            write_text_file(settings_path(), settings_due);
        }
        const auto before = folder_contents();
        if (test.refusal != nullptr) {
            try {
                start_storage();
                ADD_FAILURE() << "the start went on";
            } catch (const std::runtime_error& refusal) {
                EXPECT_THAT(refusal.what(), testing::HasSubstr(test.refusal));
            }
            EXPECT_EQ(folder_contents(), before) << "the refused start made or wrote something";
            continue;
        }
        ASSERT_NO_THROW(start_storage());
        EXPECT_EQ(version_of(), schema_version);
        EXPECT_TRUE(get_data_journal().empty());
        EXPECT_EQ(get_data_table("History").size(), test.kept ? 2U : 0U);
        EXPECT_EQ(copies().size(), 1U);
    }
}

// Nothing is made or written in a database of a version the program does not know, and --check's
// reading of it says why.
TEST(SchemaVersions, AVersionThisProgramDoesNotKnowIsRefusedAndNamed) {
    const struct {
        std::int64_t version;
        const char* named;
    } cases[] = {
        {999,
         "Data/Database.db is of version 999 of the database, newer than version 3, the newest this "
         "program keeps: a newer version of the program wrote it, and only such a one can open it"},
        {-1,
         "Data/Database.db is of version -1 of the database, which no version of the program writes; this "
         "program keeps versions 0 to 3"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.version);
        fs::remove_all("Data");
        close_database();
        init_storage();
        write_text_file(settings_path(), settings_done);
        execute_sql("PRAGMA user_version = " + std::to_string(test.version));
        const auto before = folder_contents();
        try {
            start_storage();
            ADD_FAILURE() << "the start went on";
        } catch (const SchemaVersionError& refusal) {
            EXPECT_EQ(refusal.what(), std::string(test.named));
            EXPECT_EQ(refusal.found(), test.version);
            EXPECT_EQ(refusal.known(), schema_version);
        }
        EXPECT_EQ(folder_contents(), before);

        const DatabaseCheck check = check_database_file();
        EXPECT_EQ(check.version, test.version);
        EXPECT_EQ(check.faults, std::vector<std::string>{test.named});
        EXPECT_EQ(folder_contents(), before);
    }
}

namespace {

// A version 4 that adds a column to Items: its step and its layout, written as the layout rule says.
constexpr std::array<std::string_view, 8> items_columns_3{"ID",    "Name",    "Price", "Profit",
                                                          "Stock", "Barcode", "Image", "Colour"};
constexpr std::array<std::string_view, 1> colour_added{
    R"sql(ALTER TABLE Items ADD COLUMN "Colour" TEXT NOT NULL DEFAULT 'none' CHECK (typeof("Colour") = 'text'))sql"};
constexpr TableSchema items_table_3{
    .name = "Items",
    .columns = items_columns_3,
    .definition = R"sql(CREATE TABLE IF NOT EXISTS Items (
    "ID" INTEGER NOT NULL DEFAULT 0 UNIQUE CHECK (typeof("ID") = 'integer'),
    "Name" TEXT NOT NULL UNIQUE CHECK (typeof("Name") = 'text'),
    "Price" REAL NOT NULL DEFAULT 0 CHECK (typeof("Price") = 'real'),
    "Profit" REAL NOT NULL DEFAULT 0 CHECK (typeof("Profit") = 'real'),
    "Stock" INTEGER NOT NULL DEFAULT 0 CHECK (typeof("Stock") = 'integer'),
    "Barcode" TEXT UNIQUE CHECK (typeof("Barcode") = 'text' OR "Barcode" IS NULL),
    "Image" BLOB CHECK (typeof("Image") = 'blob' OR "Image" IS NULL)
, "Colour" TEXT NOT NULL DEFAULT 'none' CHECK (typeof("Colour") = 'text')))sql",
};
constexpr std::array<TableSchema, 11> tables_3 = [] {
    std::array<TableSchema, 11> tables = database_tables;
    tables[1] = items_table_3;
    return tables;
}();
constexpr std::array<SchemaVersion, 5> versions_3{{
    schema_versions[0],
    schema_versions[1],
    schema_versions[2],
    schema_versions[3],
    {tables_3, colour_added},
}};

// The same, but its step adds a column SQLite refuses to add.
constexpr std::array<std::string_view, 1> code_added{
    R"sql(ALTER TABLE Items ADD COLUMN "Code" TEXT UNIQUE)sql"};
constexpr std::array<SchemaVersion, 5> versions_refused{{
    schema_versions[0],
    schema_versions[1],
    schema_versions[2],
    schema_versions[3],
    {tables_3, code_added},
}};

}  // namespace

TEST(SchemaVersions, AColumnAddedLaterIsOneStepAndItsLayout) {
    for (const Release release : {Release::first, Release::latest}) {
        SCOPED_TRACE(release == Release::first ? "from version 0" : "from version 2");
        fs::remove_all("Data");
        close_database();
        old_books::make_books(release);
        if (release == Release::latest) {
            execute_sql("PRAGMA user_version = 2");
        }
        Connection connection;
        upgrade_database(connection, get_schema_version(connection), versions_3);
        EXPECT_EQ(get_schema_version(connection), 4);
        EXPECT_EQ(statements_in(connection.handle()).at("Items"), new_statements(tables_3).at("Items"));
        EXPECT_NO_THROW(check_database_schema(connection, tables_3, false));
        EXPECT_EQ(
            Statement(connection.handle(), "SELECT \"Name\", \"Colour\" FROM Items ORDER BY rowid").rows(),
            (Rows{{std::string("Cola"), std::string("none")}, {std::string("Gum"), std::string("none")}}));
    }
}

// Each step commits with its version: one that fails leaves the database at the step before it, whole.
TEST(SchemaVersions, AStepThatFailsLeavesTheOneBeforeItWhole) {
    old_books::make_books(Release::second);
    Connection connection;
    EXPECT_THROW(upgrade_database(connection, 1, versions_refused), DatabaseError);
    EXPECT_EQ(get_schema_version(connection), 3);
    EXPECT_TRUE(get_missing_tables(connection).empty());
    EXPECT_NO_THROW(check_database_schema(connection));
}

// A copy of an earlier release is a sound copy to put back (the next start upgrades it), and so is a newer
// program's, whatever its tables hold: neither is counted as damaged and moved aside.
TEST(SchemaVersions, CopiesOfOtherVersionsAreSound) {
    old_books::make_books(Release::first);
    fs::create_directories(backups_folder_path());
    close_database();
    fs::copy_file(database_path(), backups_folder_path() + "/Database 2026-12-29.db");
    execute_sql("PRAGMA user_version = 999; ALTER TABLE Items ADD COLUMN \"Colour\" TEXT");
    close_database();
    fs::copy_file(database_path(), backups_folder_path() + "/Database 2026-12-30.db");
    execute_sql("PRAGMA user_version = 2");
    close_database();
    fs::copy_file(database_path(), backups_folder_path() + "/Database 2026-12-31.db");

    const std::vector<BackupListing> listing = list_backup_copies();
    ASSERT_EQ(listing.size(), 3U);
    EXPECT_FALSE(listing[0].fault) << *listing[0].fault;
    EXPECT_FALSE(listing[1].fault) << *listing[1].fault;
    ASSERT_TRUE(listing[2].fault);
    EXPECT_EQ(*listing[2].fault, "its table Items is missing or has other columns");
}
