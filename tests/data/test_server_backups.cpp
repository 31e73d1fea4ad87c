// The copies of a server's books: pg_dump's custom format in the counter's Backups folder, the day's copy
// made by one counter only, kept as the file's copies are, and put back by pg_restore only while no other
// counter is connected. Skipped without TUCKBOOK_TEST_DATABASE_URL.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "data/backup_state.h"
#include "data/journal.h"
#include "data/ledger.h"
#include "data/operations.h"
#include "data_fixture.h"

namespace fs = std::filesystem;

namespace {

std::chrono::system_clock::time_point noon(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

std::int64_t count_of(const std::string& sql) {
    return value_whole_number(query_value(sql));
}

double balance_of(const std::string& username) {
    return value_amount(get_value_table("Users", "Username", username, "Balance"));
}

// Another counter, connected to the same books until it is let go, as a program left open would be.
class OpenCounter {
  public:
    OpenCounter() {
        thread_ = std::thread([this] {
            {
                Connection connection;
                connected_.set_value();
                release_.get_future().wait();
            }
            close_database();
        });
        connected_.get_future().wait();
    }
    ~OpenCounter() {
        release_.set_value();
        thread_.join();
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

  private:
    std::promise<void> connected_;
    std::promise<void> release_;
    std::thread thread_;
};

class ServerBackups : public DataStore {
  protected:
    void SetUp() override {
        if (!on_test_server()) {
            return;
        }
        DataStore::SetUp();
        init_purchases();
        insert_user("ann", 10.0, "Ann", "Lee");
        execute_sql(
            R"sql(INSERT INTO Items ("ID", "Name", "Price", "Profit", "Stock") VALUES (1, 'Cola', 1.25, 0.4, 9))sql");
    }
};

}  // namespace

// The day's copy is a dump in Backups, readable by its owner only, journaled with where it is; a second
// counter starting that day (here: the same books without this counter's copy) makes none, and a counter
// making it holds the others off. By hand, a copy is made whenever asked and listed beside the day's.
TEST_F(ServerBackups, TheDaysCopyIsMadeByTheFirstCounterAndJournaled) {
    SKIP_WITHOUT_TEST_SERVER();
    const auto today = noon(2027, 1, 3);
    const fs::path daily = fs::path(backups_folder_path()) / "Database 2027-01-03.dump";
    {
        // Another counter making it now: this one leaves it to that one.
        execute_sql("SELECT pg_advisory_lock(1953850220, hashtext(current_schema()))");
        std::thread([&] {
            backup_database(today);
            close_database();
        }).join();
        execute_sql("SELECT pg_advisory_unlock(1953850220, hashtext(current_schema()))");
        EXPECT_FALSE(fs::exists(daily));
    }
    backup_database(today);
    ASSERT_TRUE(fs::is_regular_file(daily));
    EXPECT_EQ(fs::status(daily).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    EXPECT_EQ(count_of(R"sql(SELECT COUNT(*) FROM Journal WHERE "Action" = 'Daily Backup Made'
AND "Subject" = 'Database 2027-01-03.dump' AND "New Value" LIKE '%:/%Backups/Database 2027-01-03.dump')sql"),
              1);

    fs::remove(daily);  // as on another counter, whose Backups folder is its own
    backup_database(today);
    EXPECT_FALSE(fs::exists(daily));
    EXPECT_EQ(count_of(R"sql(SELECT COUNT(*) FROM Journal WHERE "Action" = 'Daily Backup Made')sql"), 1);

    backup_database(noon(2027, 1, 4));
    EXPECT_TRUE(fs::exists(fs::path(backups_folder_path()) / "Database 2027-01-04.dump"));
    const fs::path by_hand = backup_database_now(std::chrono::system_clock::now());
    EXPECT_EQ(by_hand.extension(), ".dump");
    std::ofstream(fs::path(backups_folder_path()) / "Database 2027-01-02.db") << "the file's copy";
    const std::vector<BackupListing> listing = list_backup_copies();
    ASSERT_EQ(listing.size(), 2U);  // the day's copy of the 4th, and the one by hand
    for (const BackupListing& copy : listing) {
        EXPECT_EQ(copy.path.extension(), ".dump");
        EXPECT_FALSE(copy.fault) << *copy.fault;
    }
}

// Old dumps go as the file's copies go (of a week past the last fortnight, its oldest stays), a damaged one
// is moved aside, and the file's own copies in the same folder are left alone.
TEST_F(ServerBackups, AreKeptAsTheFilesCopiesAreAndADamagedOneIsMovedAside) {
    SKIP_WITHOUT_TEST_SERVER();
    const fs::path folder = backups_folder_path();
    const fs::path made = backup_database_now(noon(2027, 1, 3));
    // A copy for each of the fifteen days before today: the fortnight's newest stay, and of the week of
    // 2026-12-14 to 20 only its oldest, the 19th.
    for (int day = 19; day <= 33; ++day) {
        const std::string date =
            day <= 31 ? "2026-12-" + std::to_string(day) : "2027-01-0" + std::to_string(day - 31);
        fs::copy_file(made, folder / ("Database " + date + ".dump"));
    }
    fs::copy_file(made, folder / "Database 2026-10-10.dump");
    fs::resize_file(folder / "Database 2026-10-10.dump", fs::file_size(made) / 2);
    std::ofstream(folder / "Database 2026-12-20.db") << "the file's copy";
    backup_database(noon(2027, 1, 3));
    EXPECT_TRUE(fs::exists(folder / "Database 2026-12-19.dump"));
    EXPECT_FALSE(fs::exists(folder / "Database 2026-12-20.dump"));
    EXPECT_TRUE(fs::exists(folder / "Database 2026-12-21.dump"));
    EXPECT_TRUE(fs::exists(folder / "Database 2026-12-20.db"));
    EXPECT_FALSE(fs::exists(folder / "Database 2026-10-10.dump"));
    EXPECT_TRUE(fs::exists(folder / "Damaged" / "Database 2026-10-10.dump"));
}

// A pg_dump that fails leaves no copy and no entry, says what it said, and the next sale goes through.
TEST_F(ServerBackups, APgDumpThatFailsIsReportedAndStopsNoSale) {
    SKIP_WITHOUT_TEST_SERVER();
    const fs::path tools = fs::absolute("failing-tools");
    fs::create_directories(tools);
    std::ofstream(tools / "pg_dump")
        << "#!/bin/sh\necho 'pg_dump: error: could not write: No space left on device' >&2\n"
           "exit 1\n";
    fs::permissions(tools / "pg_dump", fs::perms::owner_all);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (tools.string() + ":" + path).c_str(), 1);
    try {
        backup_database(noon(2027, 1, 3));
        ADD_FAILURE() << "the copy was reported made";
    } catch (const std::exception& failure) {
        EXPECT_THAT(failure.what(), testing::HasSubstr("No space left on device"));
        EXPECT_EQ(get_backup_fault(std::current_exception()), BackupFault::disk_full);
    }
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(fs::is_empty(backups_folder_path()));
    EXPECT_EQ(count_of(R"sql(SELECT COUNT(*) FROM Journal WHERE "Action" = 'Daily Backup Made')sql"), 0);
    EXPECT_TRUE(std::holds_alternative<PurchaseDone>(
        purchase_item({.buyer = Buyer::user, .username = "ann", .item_identifier = 1, .quantity = 1})));
}

// A restore puts the day's books back whole, after the books as they were are dumped aside, and journals
// it; while another counter is connected it is refused and nothing changes; a damaged copy is refused.
TEST_F(ServerBackups, ARestorePutsTheDayBackOnlyWhileNoOtherCounterIsConnected) {
    SKIP_WITHOUT_TEST_SERVER();
    backup_database(noon(2027, 1, 3));
    ASSERT_TRUE(std::holds_alternative<PurchaseDone>(
        purchase_item({.buyer = Buyer::user, .username = "ann", .item_identifier = 1, .quantity = 2})));
    EXPECT_DOUBLE_EQ(balance_of("ann"), 7.5);
    {
        const OpenCounter other;
        expect_failure<std::runtime_error>([] { restore_backup_copy("2027-01-03", noon(2027, 1, 3)); },
                                           "another counter is connected to the books on the server (host ");
        EXPECT_DOUBLE_EQ(balance_of("ann"), 7.5);
    }
    const std::optional<fs::path> aside = restore_backup_copy("2027-01-03", noon(2027, 1, 3));
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->filename(), "Database before restore 2027-01-03 120000.dump");
    EXPECT_TRUE(fs::is_regular_file(*aside));
    EXPECT_DOUBLE_EQ(balance_of("ann"), 10.0);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM History"), 0);
    EXPECT_EQ(count_of(R"sql(SELECT "Stock" FROM Items WHERE "ID" = 1)sql"), 9);
    EXPECT_EQ(count_of(R"sql(SELECT COUNT(*) FROM Journal WHERE "Action" = 'Database Restored'
AND "Subject" = 'Database 2027-01-03.dump' AND "Old Value" = 'Database before restore 2027-01-03 120000.dump')sql"),
              1);
    // The books work on after it, their IDs going on after the copy's.
    const Outcome<PurchaseDone> next =
        purchase_item({.buyer = Buyer::user, .username = "ann", .item_identifier = 1, .quantity = 1});
    ASSERT_TRUE(std::holds_alternative<PurchaseDone>(next));
    EXPECT_DOUBLE_EQ(balance_of("ann"), 8.75);

    // A copy whose rows the books no longer take is refused whole, its journal entry with it.
    execute_sql(R"sql(ALTER TABLE Items ADD CONSTRAINT "not nine" CHECK ("Stock" <> 9))sql");
    expect_failure<std::runtime_error>([] { restore_backup_copy("2027-01-03", noon(2027, 1, 3)); },
                                       "which was left as it was: ");
    EXPECT_DOUBLE_EQ(balance_of("ann"), 8.75);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM History"), 1);
    EXPECT_EQ(count_of(R"sql(SELECT COUNT(*) FROM Journal WHERE "Action" = 'Database Restored')sql"), 1);
    execute_sql(R"sql(ALTER TABLE Items DROP CONSTRAINT "not nine")sql");

    fs::resize_file(fs::path(backups_folder_path()) / "Database 2027-01-03.dump", 200);
    expect_failure<std::runtime_error>([] { restore_backup_copy("2027-01-03", noon(2027, 1, 3)); },
                                       "cannot be put back: pg_restore could not read it");
    EXPECT_DOUBLE_EQ(balance_of("ann"), 8.75);
}
