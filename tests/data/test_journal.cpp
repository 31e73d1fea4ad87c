// The journal: each kind of change with the whole entry it leaves, a failed change leaving none, no secret
// ever written, and a Settings Save cut short settled at the next start in either direction.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/data_root.h"
#include "data/journal.h"
#include "data/schema.h"
#include "data/settings_file.h"
#include "data_fixture.h"

namespace {

using Entries = std::vector<JournalEntry>;

// Every entry, oldest first, without its ID; the date and time are checked for their form on the way.
Entries journal_entries() {
    // get_data_journal gives the newest entry first, so the rows are walked backwards to match the
    // order in which a case makes its changes.
    Entries entries;
    Rows rows = get_data_journal();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // A NULL cell becomes nullopt rather than empty text, so an entry with no old or new value
        // stays distinct from one that holds an empty string.
        const auto optional = [](const Value& value) {
            return std::holds_alternative<std::monostate>(value) ? std::nullopt
                                                                 : std::optional(value_text(value));
        };
        // Cell 0 is the ID and is passed over. The date and time depend on when the test runs, so
        // only their lengths are checked, and a wrong one is reported without stopping the walk.
        EXPECT_EQ(value_text((*row)[1]).size(), 10U);  // YYYY-MM-DD
        EXPECT_EQ(value_text((*row)[2]).size(), 8U);   // HH:MM:SS
        entries.push_back({value_text((*row)[3]), value_text((*row)[4]), value_text((*row)[5]),
                           optional((*row)[6]), optional((*row)[7])});
    }
    return entries;
}

// Text for the failure message: one line for each entry, with "(none)" where the old or new value
// is absent.
std::string shown(const Entries& entries) {
    std::string text = std::to_string(entries.size()) + " entries:";
    for (const JournalEntry& entry : entries) {
        text += "\n  {" + entry.who + " | " + entry.action + " | " + entry.subject + " | " +
                entry.value_old.value_or("(none)") + " | " + entry.value_new.value_or("(none)") + "}";
    }
    return text;
}

// Blobs made with different bytes differ in their second byte alone, which is enough for one to
// count as a change from the other.
Blob picture(unsigned char byte) {
    return Blob{std::byte{0x89}, std::byte{byte}};
}

// Ann Lee with a debt of $4.00 and a History row of hers; Cola (ID 1) with 20 in stock and no barcode;
// Gum (ID 2) with the barcode 123. Nothing in the journal.
void reset_shop() {
    // Each case runs on the same storage, so the tables are emptied instead of being made again.
    // The quotes are needed for the space in "History Archive".
    for (const char* table : {"Users", "Items", "Notifications", "History", "History Archive", "Journal"}) {
        execute_sql(std::string("DELETE FROM \"") + table + "\"");
    }
    // History's IDs start at 1 again
    execute_sql(on_test_server() ? R"sql(ALTER TABLE History ALTER COLUMN "ID" RESTART)sql"
                                 : "DELETE FROM sqlite_sequence");
    // The negative balance is the debt, which the journal shows as "-$4.00".
    insert_user("ann", -4.0, "Ann", "Lee");
    // The IDs are given outright because the cases name the items by them; the item created later
    // is expected to get ID 3.
    execute_sql(R"sql(INSERT INTO Items ("ID", "Name", "Price", "Profit", "Stock", "Barcode") VALUES
        (1, 'Cola', 1.25, 0.5, 20, NULL), (2, 'Gum', 0.5, 0.1, 3, '123'))sql");
}

// The query counts from 1 while i is below the number asked for, so 3 gives 'row 1' to 'row 3'.
// Its first row is unconditional, so a count of 0 would still insert one. After reset_shop the
// rows' IDs also run from 1, and the deletion cases rely on that.
void fill_history(int rows) {
    execute_sql(R"sql(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < )sql" +
                std::to_string(rows) + R"sql()
        INSERT INTO History ("Date", "Time", "Mode", "Action", "Description") SELECT '2026-01-01',
        '12:00:00', 'Admin', 'Event', 'row ' || i FROM n)sql");
}

// The server is chosen before init_storage so that the storage is made there. The tests still ask
// on_test_server() wherever the SQL or the files differ between the server and a database file.
class Journal : public testing::Test {
  protected:
    void SetUp() override {
        use_test_server(true);
        init_storage();
    }
    void TearDown() override { drop_test_server(); }
};

// One row of the table below: change labels a failure, write makes the change, and expected is the
// whole journal afterwards, oldest first, so an entry too many fails as surely as a missing one.
struct JournalCase {
    const char* change;
    std::function<void()> write;
    Entries expected;
};

// Keys as the journaled functions take them: a user is found by the text of the username, an item
// by its integer ID.
const Value ann{std::string("ann")};
const Value cola{std::int64_t{1}};
const Value gum{std::int64_t{2}};
// A user appears in the journal by full name with the username in brackets, an item by name and
// ID.
const std::string ann_lee = "Ann Lee (ann)";

// An entry made by the admin. Leaving out the last argument means there is no new value, as for a
// deleted user, whose entry keeps just the old balance; leaving out both suits entries that may
// not show any value.
JournalEntry admin(std::string action, std::string subject, std::optional<std::string> old_value = {},
                   std::optional<std::string> new_value = {}) {
    return {journal_admin, std::move(action), std::move(subject), std::move(old_value), std::move(new_value)};
}

}  // namespace

TEST_F(Journal, EachKindOfChangeLeavesItsWholeEntry) {
    // The expected texts are written out by hand in the form a reader of the journal sees: money
    // with its sign and two decimals, flags as True and False, and a missing value as nullopt.
    const std::vector<JournalCase> cases{
        {"a first name",
         [] { set_value_journaled(journal_admin, "Users", ann, "First Name", std::string("Anna")); },
         {admin("First Name Set", ann_lee, "Ann", "Anna")}},
        {"a last name",
         [] { set_value_journaled(journal_admin, "Users", ann, "Last Name", std::string("Le")); },
         {admin("Last Name Set", ann_lee, "Lee", "Le")}},
        {"locked",
         [] { set_value_journaled(journal_admin, "Users", ann, "Locked", std::int64_t{1}); },
         {admin("Locked Set", ann_lee, "False", "True")}},
        {"a balance",
         [] { set_value_journaled(journal_admin, "Users", ann, "Balance", 2.5); },
         {admin("Balance Set", ann_lee, "-$4.00", "$2.50")}},
        {"the user's own log-out question",
         [] { set_value_journaled("ann", "Users", ann, "Ask Log Out", std::int64_t{0}); },
         {{"ann", "Ask Log Out Set", ann_lee, "True", "False"}}},
        {"the user's own password",
         [] { set_value_journaled("ann", "Users", ann, "Password", hash_password("hunter2")); },
         {{"ann", "Password Set", ann_lee}}},
        {"a user deleted",
         [] { delete_entry_journaled(journal_admin, "Users", ann); },
         {admin("User Deleted", ann_lee, "-$4.00")}},
        {"an item created",
         [] {
             // The item and its entry share one transaction, so neither can be kept without the
             // other. The subject needs the ID that append_items returns, which fixes the order of
             // the two calls.
             in_transaction([] {
                 const std::int64_t identifier = append_items();
                 append_journal(admin("Item Created", journal_item_subject(Value{identifier})));
             });
         },
         {admin("Item Created", "New Item 1 (ID 3)")}},
        {"an item's ID, named by the old one",
         [] { set_value_journaled(journal_admin, "Items", cola, "ID", std::int64_t{7}); },
         {admin("ID Set", "Cola (ID 1)", "1", "7")}},
        {"an item's name",
         [] { set_value_journaled(journal_admin, "Items", cola, "Name", std::string("Pop")); },
         {admin("Name Set", "Cola (ID 1)", "Cola", "Pop")}},
        {"a price and a profit",
         [] {
             // Two changes to one item leave two entries, in the order of the calls.
             set_value_journaled(journal_admin, "Items", cola, "Price", 1.5);
             set_value_journaled(journal_admin, "Items", cola, "Profit", 0.75);
         },
         {admin("Price Set", "Cola (ID 1)", "$1.25", "$1.50"),
          admin("Profit Set", "Cola (ID 1)", "$0.50", "$0.75")}},
        {"a stock",
         [] { set_value_journaled(journal_admin, "Items", cola, "Stock", std::int64_t{18}); },
         {admin("Stock Set", "Cola (ID 1)", "20", "18")}},
        {"a barcode given and one taken away",
         [] {
             // The barcode is text, so "0042" keeps its leading zeros. Cola had none, so its entry
             // has no old value; taking Gum's away with an empty Value leaves an entry with no new
             // one.
             set_value_journaled(journal_admin, "Items", cola, "Barcode", std::string("0042"));
             set_value_journaled(journal_admin, "Items", gum, "Barcode", Value{});
         },
         {admin("Barcode Set", "Cola (ID 1)", std::nullopt, "0042"),
          admin("Barcode Set", "Gum (ID 2)", "123")}},
        {"a picture added, changed and removed, without its bytes",
         [] {
             // The action follows from what was stored before and what is stored now: nothing then
             // a picture is Added, one picture then another is Changed, and a picture then nothing
             // is Removed.
             set_value_journaled(journal_admin, "Items", cola, "Image", picture(1));
             set_value_journaled(journal_admin, "Items", cola, "Image", picture(2));
             set_value_journaled(journal_admin, "Items", cola, "Image", Value{});
         },
         {admin("Picture Added", "Cola (ID 1)"), admin("Picture Changed", "Cola (ID 1)"),
          admin("Picture Removed", "Cola (ID 1)")}},
        {"an item deleted",
         [] { delete_entry_journaled(journal_admin, "Items", gum); },
         {admin("Item Deleted", "Gum (ID 2)", "3")}},
        {"History rows deleted, an ID no row has passed over",
         [] {
             // Rows 1 to 9 exist. The IDs come unsorted and 99 matches no row, so four rows go;
             // the entry sorts them and joins neighbours into a range, giving "2-4, 7".
             fill_history(9);
             delete_history_rows(
                 {std::int64_t{7}, std::int64_t{2}, std::int64_t{3}, std::int64_t{4}, std::int64_t{99}});
         },
         {admin("History Rows Deleted", "History", "4 rows: 2-4, 7")}},
        {"one History row deleted",
         [] {
             // A single row takes the singular "1 row" and a bare ID with no range.
             fill_history(3);
             delete_history_rows({std::int64_t{2}});
         },
         {admin("History Rows Deleted", "History", "1 row: 2")}},
        {"a History trim",
         [] {
             // 500 rows are enough to start a trim: 380 move to the archive and 120 stay, and the
             // entry gives all three numbers.
             fill_history(500);
             clean_history();
         },
         {admin("History Trimmed", "380 rows moved to History Archive", "500 rows", "120 rows")}},
        {"History below the trim: nothing",
         [] {
             // One row fewer than the case above, so the two together pin the limit at exactly
             // 500. A trim with nothing to do must not leave an entry.
             fill_history(499);
             clean_history();
         },
         {}},
        {"settings, an unchanged one left out, the admin password only as set",
         [] {
             // The wizard setting is already true, so it gets no entry. The others get one each in
             // the order given, and the password's entry has neither an old nor a new value.
             set_value_settings_journaled({{"Guest Mode Enabled", true},
                                           {"Launch Program Setup Wizard", true},
                                           {"Max User Debt", 12.5},
                                           {"Admin Password", hash_password("4321")}},
                                          journal_admin);
         },
         {admin("Setting Set", "Guest Mode Enabled", "False", "True"),
          admin("Setting Set", "Max User Debt", "$30.00", "$12.50"), admin("Setting Set", "Admin Password")}},
        {"the setup wizard, with the settings it resets",
         [] {
             // The entry handed in by the caller is written after the one for the setting itself.
             set_value_settings_journaled({{"Launch Program Setup Wizard", false}}, journal_admin,
                                          {admin("Setup Wizard Completed", "Program Setup Wizard")});
         },
         {admin("Setting Set", "Launch Program Setup Wizard", "True", "False"),
          admin("Setup Wizard Completed", "Program Setup Wizard")}},
    };
    // Each case starts from the same shop and an empty journal, so the cases do not depend on
    // their order.
    for (const JournalCase& journal_case : cases) {
        SCOPED_TRACE(journal_case.change);
        reset_shop();
        // These starting values supply the old values the settings cases expect, such as "$30.00".
        // The plain setter leaves no entry, or each case's journal would begin with extra ones.
        set_value_settings(
            {{"Guest Mode Enabled", false}, {"Launch Program Setup Wizard", true}, {"Max User Debt", 30.0}});
        journal_case.write();
        // The entries are read once, so the failure message shows the very ones that were
        // compared.
        const Entries entries = journal_entries();
        EXPECT_EQ(entries, journal_case.expected) << shown(entries);
    }
}

// A change the database refuses, or a settings file that cannot be written, rolls its entry back with it.
TEST_F(Journal, AFailedChangeRecordsNothing) {
    reset_shop();
    // Gum already holds both this name and the barcode 123 tried next, so the database refuses
    // each as a duplicate.
    EXPECT_THROW(set_value_journaled(journal_admin, "Items", cola, "Name", std::string("Gum")),
                 DatabaseError);
    EXPECT_THROW(set_value_journaled(journal_admin, "Items", cola, "Barcode", std::string("123")),
                 DatabaseError);
    // The username ann is taken, so the error must leave the transaction and reach the caller, and
    // no registration may be recorded.
    EXPECT_THROW(in_transaction([] {
                     append_users("Ann", "Lee", "ann", "again");
                     append_journal(admin("User Registered", "Ann Lee (ann)"));
                 }),
                 DatabaseError);
    EXPECT_EQ(get_value_table("Items", "ID", cola, "Name"), Value{std::string("Cola")});

    // More than the settings file may hold: refused after its entries were appended, so none stays, and
    // neither the file nor a pending one is left changed.
    const std::string before = read_text_file(settings_path());
    // Twenty values of 4000 characters come to 80,000, which is more than the settings file
    // accepts.
    SettingChanges too_large;
    for (int key = 0; key < 20; ++key) {
        too_large.emplace_back("Key " + std::to_string(key), std::string(4000, 'x'));
    }
    EXPECT_THROW(set_value_settings_journaled(too_large, journal_admin), SettingsError);
    EXPECT_EQ(read_text_file(settings_path()), before);
    // Counting the folder's entries shows up a pending file left behind, whatever its name. On the
    // server there is no database file, so Settings.yaml alone remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data_root()), {}), on_test_server() ? 1 : 2)
        << "only Database.db (on the file) and Settings.yaml";
    // The journal was emptied once at the top, so this one check covers each failed change above.
    EXPECT_EQ(journal_entries(), Entries{});
}

// Neither a user's password nor the admin password reaches the journal, as text or as its hash.
TEST_F(Journal, NoPasswordNorItsHashIsEverWritten) {
    reset_shop();
    const std::string user_password = "correct horse";
    const std::string admin_password = "98765";
    set_value_journaled("ann", "Users", ann, "Password", hash_password(user_password));
    set_value_settings_journaled({{"Admin Password", hash_password(admin_password)}}, journal_admin);
    // The hashes are read back as stored, because hashing the same password again would use a new
    // salt and give another text.
    const std::string user_hash = value_text(get_value_table("Users", "Username", ann, "Password"));
    const std::string admin_hash = value_text(get_value_setting("Admin Password"));
    // If this were not the hash of that password, the search below would look for the wrong text
    // and pass without proving anything, so the test stops here.
    ASSERT_TRUE(verify_password(admin_password, admin_hash));
    // Both changes must have been recorded, or the search below would have no entries to look
    // through.
    EXPECT_EQ(journal_entries(),
              (Entries{{"ann", "Password Set", ann_lee}, admin("Setting Set", "Admin Password")}));
    // Each cell is searched, not only the old and new values, since a secret could also slip into
    // the subject or the action. Cells that are not text cannot hold one.
    for (const Row& row : get_data_journal()) {
        for (const Value& cell : row) {
            const std::string text = std::holds_alternative<std::string>(cell) ? value_text(cell) : "";
            for (const std::string& secret : {user_password, admin_password, user_hash, admin_hash}) {
                EXPECT_EQ(text.find(secret), std::string::npos) << text;
            }
            // This also catches a hash other than the two stored ones, since the hash text names
            // its algorithm.
            EXPECT_EQ(text.find("argon2"), std::string::npos) << text;
        }
    }
}

// A Save killed after its pending file was written: at the next start the file is put in place when its
// entry was committed, and deleted when it was not; either way the settings read are one whole Save.
TEST_F(Journal, APendingSettingsFileIsSettledAtStartInBothDirections) {
    reset_shop();
    const std::string before = read_text_file(settings_path());
    // The pending file is a full copy of the current settings with one change, and its name
    // carries the ID of the journal entry. That ID is how a start finds out whether the Save was
    // committed.
    const auto write_pending = [](std::int64_t identifier) {
        write_settings_file(settings_lines(read_settings_file(), {{"Guest Mode Enabled", true}}),
                            pending_settings_path(identifier));
    };
    struct Case {
        const char* kill;
        bool committed;
        bool guests_after;
    };
    for (const Case& kill : {Case{"before the commit", false, false}, Case{"after the commit", true, true}}) {
        SCOPED_TRACE(kill.kill);
        // The round that ends with guests allowed changes the settings file, so each round puts
        // the first text back.
        write_text_file(settings_path(), before);
        std::int64_t identifier = 0;
        try {
            in_transaction([&] {
                // The ID is stored outside the transaction, so the pending path can still be
                // worked out after the entry has been rolled back.
                identifier = append_journal(admin("Setting Set", "Guest Mode Enabled", "False", "True"));
                write_pending(identifier);
                if (!kill.committed) {
                    throw std::runtime_error("killed");  // what a kill leaves: the entry never committed
                }
            });
        } catch (const std::runtime_error&) {
        }
        // A rollback undoes the database only, so the pending file is still there in both rounds,
        // while the settings file has not been touched yet.
        ASSERT_TRUE(std::filesystem::exists(pending_settings_path(identifier)));
        EXPECT_EQ(read_text_file(settings_path()), before);
        // This stands for the next start. Committed or not, the pending file must be gone
        // afterwards; what differs is whether its contents became the settings.
        init_storage();
        EXPECT_FALSE(std::filesystem::exists(pending_settings_path(identifier)));
        EXPECT_EQ(value_boolean(get_value_setting("Guest Mode Enabled")), kill.guests_after);
        EXPECT_EQ(get_exists_table("Journal", "ID", Value{identifier}), kill.committed);
    }
    // Without a database nothing can have been committed; a name this program never writes is left alone.
    write_pending(1);
    // The part after "pending-" is not an ID, so the file cannot belong to any entry and must be
    // kept.
    write_text_file((data_root() / "Settings.yaml.pending-x").string(), "kept");
    std::filesystem::remove(database_path());
    // The result is 0 although a pending file is deleted, so a deletion does not count towards it.
    EXPECT_EQ(recover_pending_settings(), 0);
    EXPECT_FALSE(std::filesystem::exists(pending_settings_path(1)));
    EXPECT_TRUE(std::filesystem::exists(data_root() / "Settings.yaml.pending-x"));
}

TEST(JournalTable, ADatabaseFromBeforeTheJournalGainsItAndNothingElseChanges) {
    init_storage();
    insert_user("ann", 1.5);
    execute_sql("DROP TABLE Journal");
    // tbl_name is the table an index or trigger belongs to, so filtering on it leaves out the
    // Journal's own indexes along with the table. The order by name keeps the comparison free of
    // the order of creation.
    const auto stored = [] {
        Connection connection;
        return connection
            .prepare("SELECT type, name, sql FROM sqlite_master WHERE tbl_name <> 'Journal' ORDER BY name")
            .rows();
    };
    const Rows before = stored();
    const Rows users = get_data_table("Users");
    // The second start finds the Journal table missing while a user is stored, and must add it
    // without refusing the database or touching its other tables.
    init_storage();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(get_data_table("Users"), users);
    EXPECT_TRUE(get_data_journal().empty());
    EXPECT_NO_THROW(check_database_schema());
}
