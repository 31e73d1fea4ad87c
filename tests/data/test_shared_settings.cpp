// The settings several counters share on a server: read from it at each use, written with their journal
// entry in one transaction, seeded by --init-server, never reset by a counter that joins; the journal's
// counter of each entry; and the upgrade of a server's books from an older version.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "data/books_server.h"
#include "data/journal.h"
#include "data/operations_entry.h"
#include "data/schema.h"
#include "data/settings_file.h"
#include "data_fixture.h"

namespace fs = std::filesystem;

namespace {

// A counter on the tests' server whose settings file still holds the shared keys of its days on the file,
// one of them broken: they are the file's, and ignored.
class SharedSettings : public testing::Test {
  protected:
    void SetUp() override {
        if (!on_test_server()) {
            GTEST_SKIP() << "needs a server: set TUCKBOOK_TEST_DATABASE_URL";
        }
        url_ = *use_test_server(true);
        set_value_settings({{"Counter Name", std::string("Door")}});
        choose_books_server(std::nullopt);
        set_value_settings({{"Max User Debt", 99.0}, {"Admin Password", std::string("1111")}});
        write_text_file(settings_path(), read_text_file(settings_path()) + "Idle Admin Minutes: soon\n");
        start_afresh();
        start_storage();
    }
    void TearDown() override { drop_test_server(); }

    // What another counter reads now, on a connection of its own.
    static SettingValue at_another_counter(const std::string& setting) {
        SettingValue value;
        std::thread other([&] {
            value = get_value_setting(setting);
            close_database();
        });
        other.join();
        return value;
    }

    std::string url_;
};

// The journal, oldest first, with the counter of each entry.
Rows journal_counters() {
    Connection connection;
    return connection.prepare(R"sql(SELECT "Action", "Subject", "Counter" FROM Journal ORDER BY "ID")sql")
        .rows();
}

std::string journal_text() {
    std::string text;
    for (const Row& entry : journal_counters()) {
        text += value_text(entry[0]) + " " + value_text(entry[1]) + " at " + value_text(entry[2]) + "; ";
    }
    return text;
}

}  // namespace

// The server holds the factory's values (the file's shared keys are not looked at); a Save at one counter
// is what the next read at another gives, journaled with the counter's name, and the counter's own key
// goes to its own file.
TEST_F(SharedSettings, ASaveAtOneCounterIsWhatEveryCounterReadsNext) {
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{30.0});
    EXPECT_TRUE(
        verify_password(get_default_admin_password(), value_text(get_value_setting("Admin Password"))));
    EXPECT_EQ(get_idle_time(IdleSide::admin), std::chrono::duration<double>(300));

    update_settings({.launch_configuration = false, .max_user_debt = 12.5, .admin_password = "2468"});
    EXPECT_EQ(at_another_counter("Max User Debt"), SettingValue{12.5});
    EXPECT_TRUE(verify_password("2468", value_text(at_another_counter("Admin Password"))));
    EXPECT_EQ(get_value_setting("Launch Program Setup Wizard"), SettingValue{false});
    EXPECT_EQ(journal_text(),
              "Setting Set Launch Program Setup Wizard at Door; Setting Set Max User Debt at Door; "
              "Setting Set Admin Password at Door; ");
    // The file changed in its own key only; its stale shared keys stay as they were.
    const std::string file_after = read_text_file(settings_path());
    EXPECT_THAT(file_after, testing::HasSubstr("Launch Program Setup Wizard: false"));
    EXPECT_THAT(file_after, testing::HasSubstr("Max User Debt: 99.0"));
    EXPECT_THAT(file_after, testing::HasSubstr("Idle Admin Minutes: soon"));

    // A limit set on the server counts at every counter, and a broken one there is named at start.
    another_counter_execute(
        R"sql(INSERT INTO "Settings" ("Key", "Value") VALUES ('Idle Admin Minutes', '0.5'))sql");
    EXPECT_EQ(get_idle_time(IdleSide::admin), std::chrono::duration<double>(30));
    another_counter_execute(
        R"sql(UPDATE "Settings" SET "Value" = '-1' WHERE "Key" = 'Idle Admin Minutes')sql");
    expect_failure<SharedSettingError>(
        [] { start_storage(); },
        "\"Idle Admin Minutes\" in the books' server's table \"Settings\" is not a "
        "number of minutes");
}

// A Save that fails anywhere leaves every setting as it was, on the server and in the file, and no pending
// file behind: the shared keys, their entries and the counter's own file change together or not at all.
TEST_F(SharedSettings, ASaveThatFailsChangesNothingAnywhere) {
    const std::string file_before = read_text_file(settings_path());
    for (const char* table : {"Journal", "Settings"}) {
        SCOPED_TRACE(table);
        refuse_writes(table, "UPDATE OR INSERT");
        EXPECT_THROW(update_settings({.launch_configuration = true, .max_user_debt = 12.5}), DatabaseError);
        stop_refusing_writes(table);
        EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{30.0});
        EXPECT_EQ(read_text_file(settings_path()), file_before);
        EXPECT_TRUE(get_data_journal().empty());
        for (const auto& entry : fs::directory_iterator(data_root())) {
            EXPECT_THAT(entry.path().filename().string(), testing::Not(testing::HasSubstr("pending")));
        }
    }
}

// A counter that joins the books: the wizard's completion clears its own flag and leaves the shared admin
// password as the club set it.
TEST_F(SharedSettings, TheSetupWizardNeverResetsTheSharedAdminPassword) {
    update_settings({.launch_configuration = true, .admin_password = "2468"});
    complete_setup_wizard();
    EXPECT_TRUE(verify_password("2468", value_text(get_value_setting("Admin Password"))));
    EXPECT_EQ(get_value_setting("Launch Program Setup Wizard"), SettingValue{false});
    EXPECT_EQ(value_text(get_data_journal().front()[4]), "Setup Wizard Completed");

    // A counter's file that holds nothing but the server's URL is enough to start on it.
    write_text_file(settings_path(), "Database URL: " + format_setting_text(url_) + "\n");
    start_afresh();
    EXPECT_NO_THROW(start_storage());
    EXPECT_EQ(get_value_setting("Launch Program Setup Wizard"), SettingValue{false});
}

// --init-server seeds the shared settings from the settings file of the computer it runs on, each checked
// as a start checks it, else with the factory's values; a broken one makes nothing.
TEST(ServerSeeding, TakesThisComputersSharedSettingsElseTheDefaults) {
    SKIP_WITHOUT_TEST_SERVER();
    init_directory();
    write_text_file(settings_path(),
                    "Admin Password: '9999'\nGuest Mode Enabled: true\nLaunch Program Setup Wizard: false\n"
                    "Max User Debt: 12.5\nIdle Admin Minutes: 2\n");
    use_test_server();
    EXPECT_EQ(get_value_setting("Admin Password"), SettingValue{std::string("9999")});
    EXPECT_EQ(get_value_setting("Guest Mode Enabled"), SettingValue{true});
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{12.5});
    EXPECT_EQ(get_idle_time(IdleSide::admin), std::chrono::duration<double>(120));
    EXPECT_EQ(get_idle_time(IdleSide::user), std::chrono::duration<double>(180));
    drop_test_server();

    fs::remove(settings_path());
    use_test_server();
    EXPECT_TRUE(
        verify_password(get_default_admin_password(), value_text(get_value_setting("Admin Password"))));
    EXPECT_EQ(get_value_setting("Guest Mode Enabled"), SettingValue{false});
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{30.0});
    EXPECT_EQ(query_value(R"sql(SELECT COUNT(*) FROM "Settings")sql"), Value{std::int64_t{3}});
    drop_test_server();

    write_text_file(settings_path(), "Max User Debt: -5\n");
    expect_failure<SettingsError>([] { use_test_server(); },
                                  "\"Max User Debt\" in Data/Settings.yaml is not a dollar");
    EXPECT_EQ(query_value("SELECT COUNT(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema()"),
              Value{std::int64_t{0}});
    drop_test_server();
}

// Every entry names the counter it was made at: "Counter Name" where the file gives one, else the
// computer's host name; on both forms of the books.
TEST_F(DataStore, EachJournalEntryNamesItsCounter) {
    init_settings();
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    for (const auto& [name, expected] :
         {std::pair<std::string, std::string>{"", host}, {"Fridge 2", "Fridge 2"}}) {
        SCOPED_TRACE(name);
        set_value_settings({{"Counter Name", name}});
        append_journal({.who = journal_admin, .action = "Event", .subject = "History"});
        EXPECT_EQ(journal_counters().back()[2], Value{expected});
    }
    set_value_settings({{"Counter Name", 5.0}});
    expect_failure<SettingsError>([] { check_settings_file(); },
                                  "\"Counter Name\" in Data/Settings.yaml is not a text");
}

// A server made by an older program: a counter's start refuses it naming the command, which brings it up in
// one transaction (the journal gains its counters, empty for the old entries; the shared settings are seeded)
// after which the counter starts; a second run finds nothing to do.
TEST(ServerUpgrade, BringsAVersion3ServerUpToThisProgramsBooks) {
    SKIP_WITHOUT_TEST_SERVER();
    const std::string url = *use_test_server(true);
    // The books as version 3 made them.
    execute_sql(R"sql(ALTER TABLE "Journal" DROP COLUMN "Counter"; DROP TABLE "Settings";
DROP TABLE "Stock Counts"; ALTER TABLE "Items" DROP COLUMN "Reorder Level"; ALTER TABLE "Items" DROP COLUMN "Restock To";
UPDATE "Schema Version" SET "Version" = 3;
INSERT INTO "Journal" ("Date", "Time", "Who", "Action", "Subject") VALUES ('2026-12-01', '09:00:00', 'Admin', 'Event', 'History'))sql");
    // Still the file's: the server keeps no settings yet.
    choose_books_server(std::nullopt);
    set_value_settings({{"Max User Debt", 45.0}});
    start_afresh();
    expect_failure<ServerSchemaOlderError>(
        [] { start_storage(); },
        "are of version 3, older than version 6 that this program keeps: upgrade them once, as the role that "
        "owns their tables, with tuckbook --init-server URL");

    // A step that fails leaves the books at version 3, whole.
    execute_sql(R"sql(CREATE TABLE "Settings" ("Key" TEXT))sql");
    EXPECT_THROW(init_server(url), DatabaseError);
    EXPECT_EQ(query_value(R"sql(SELECT "Version" FROM "Schema Version")sql"), Value{std::int64_t{3}});
    execute_sql(R"sql(DROP TABLE "Settings")sql");

    const ServerInitialized upgraded = init_server(url);
    EXPECT_EQ(upgraded.upgraded_from, std::optional<std::int64_t>(3));
    start_afresh();
    ASSERT_NO_THROW(start_storage());
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{45.0});
    append_journal({.who = journal_admin, .action = "Event", .subject = "Stock"});
    const Rows journal = journal_counters();
    ASSERT_EQ(journal.size(), 2U);
    EXPECT_EQ(journal[0][2], Value{});
    EXPECT_EQ(journal[1][2], Value{get_counter_name()});
    expect_failure<std::runtime_error>([&] { init_server(url); }, "already holds \"Users\"");
    drop_test_server();
}
