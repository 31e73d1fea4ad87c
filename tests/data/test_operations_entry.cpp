// The operations of Register, Profile, Settings, the setup wizard, Event, the History and the Store: what
// each writes, each refusal with nothing written, and the refund's writes relative to what is stored when
// another counter changed it behind the window's back.
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/data_root.h"
#include "data/journal.h"
#include "data/operations_entry.h"
#include "data_fixture.h"

namespace {

// Each test gets storage of its own: SetUp makes it and TearDown drops it. Both are also called
// directly by the refund cases below, which need new books several times within one test.
class EntryOperations : public testing::Test {
  protected:
    void SetUp() override {
        // Comes before init_storage, so that the storage is set up on the books this call selects.
        use_test_server(true);
        init_storage();
    }
    void TearDown() override { drop_test_server(); }
};

// Another counter's connection to the same books: writes that the window cannot know of.
void another_counter_writes(const std::string& sql) {
    another_counter_execute(sql);
}

// The name is joined into the SQL, as a table name cannot be bound as a parameter, and is quoted
// because "History Archive" holds a space. COUNT(*) gives one integer even for an empty table, so
// the std::get holds.
std::int64_t count(const std::string& table) {
    return std::get<std::int64_t>(query_value("SELECT COUNT(*) FROM \"" + table + "\""));
}

double balance(const std::string& username) {
    return value_amount(get_value_table("Users", "Username", Value{username}, "Balance"));
}

std::int64_t stock(std::int64_t item) {
    return value_whole_number(get_value_table("Items", "ID", Value{item}, "Stock"));
}

// Everything an operation of these could write, to show that a refused one wrote none of it.
struct Books {
    // One count per table, in the order that books() lists them. A count shows a row added or
    // removed, but not one altered in place.
    std::vector<std::int64_t> rows;
    // Whole rows, since a balance or a stock can change while the number of rows stays the same.
    Rows users;
    Rows items;
    bool operator==(const Books&) const = default;
};
// Taken once before an operation and once after it; equal values mean that the refusal left no
// trace. A stray Journal row, for example, would raise rows[4] by one and fail the comparison.
Books books() {
    Books now;
    for (const char* table :
         {"Users", "Items", "History", "History Archive", "Journal", "Refunds", "Notifications"}) {
        now.rows.push_back(count(table));
    }
    now.users = get_data_table("Users");
    now.items = get_data_items();
    return now;
}

// Leaves out columns 0 to 2 of each row, so a test can write down the entries it expects without
// knowing them.
std::vector<JournalEntry> journal() {
    std::vector<JournalEntry> entries;
    for (const Row& row : get_data_journal()) {
        // Anything but text becomes nullopt, which keeps "no value recorded" apart from an empty
        // text.
        const auto optional_text = [](const Value& value) {
            return std::holds_alternative<std::string>(value) ? std::optional(std::get<std::string>(value))
                                                              : std::nullopt;
        };
        // Inserting at the front turns the order round: the rows arrive newest first, and the
        // tests compare against a list in the order things happened.
        entries.insert(entries.begin(), JournalEntry{.who = value_text(row[3]),
                                                     .action = value_text(row[4]),
                                                     .subject = value_text(row[5]),
                                                     .value_old = optional_text(row[6]),
                                                     .value_new = optional_text(row[7])});
    }
    return entries;  // oldest first
}

}  // namespace

TEST_F(EntryOperations, RegisterRefusesAUsernameTakenMeanwhileExactly) {
    // The window found "alice" free; another counter registers her before the Submit is written.
    another_counter_writes(R"sql(INSERT INTO Users ("First Name", "Last Name", "Username", "Password")
                                 VALUES ('Alice', 'Archer', 'alice', 'plain'))sql");
    const Books before = books();
    EXPECT_EQ(register_user({.name_first = "Al", .name_last = "Ice", .username = "alice", .password = "pw"}),
              (std::variant<UserRegistered, RegistrationRefusal>(RegistrationRefusal::username_taken)));
    // Alice's row as the other counter wrote it is part of the comparison, so a refusal that
    // overwrote her name or password would show here.
    EXPECT_EQ(books(), before);

    // Letter case counts: "Alice" is another username.
    ASSERT_TRUE(std::holds_alternative<UserRegistered>(
        register_user({.name_first = "Al", .name_last = "Ice", .username = "Alice", .password = "pw"})));
    EXPECT_TRUE(authenticate_user("Alice", "pw"));
    // The list holds one entry only: the refused attempt was not journaled.
    EXPECT_EQ(journal(), (std::vector<JournalEntry>{
                             {.who = "Admin", .action = "User Registered", .subject = "Al Ice (Alice)"}}));
}

TEST_F(EntryOperations, ProfileStoresBothChangesJournaledUnderTheUserOrNothing) {
    insert_user("ann", 0.0, "Ann", "Lee");
    const Outcome<ProfileUpdated> updated =
        update_profile({.username = "ann", .password = "newpass", .ask_log_out = false});
    ASSERT_TRUE(std::holds_alternative<ProfileUpdated>(updated));
    // The two flags tell which of the changes were made; here the password and the log out
    // question both differ from what was stored.
    EXPECT_TRUE(std::get<ProfileUpdated>(updated).password_set);
    EXPECT_TRUE(std::get<ProfileUpdated>(updated).ask_log_out_set);
    EXPECT_TRUE(authenticate_user("ann", "newpass"));
    // Stored as the integer 0, while the journal below spells the same change as "True" to
    // "False".
    EXPECT_EQ(get_value_table("Users", "Username", Value{std::string("ann")}, "Ask Log Out"),
              Value{std::int64_t{0}});
    // The password only as set: neither it nor its hash in the journal.
    EXPECT_EQ(journal(),
              (std::vector<JournalEntry>{{.who = "ann", .action = "Password Set", .subject = "Ann Lee (ann)"},
                                         {.who = "ann",
                                          .action = "Ask Log Out Set",
                                          .subject = "Ann Lee (ann)",
                                          .value_old = "True",
                                          .value_new = "False"}}));

    // The account deleted by another counter while the Profile was open.
    another_counter_writes(R"sql(DELETE FROM Users WHERE "Username" = 'ann')sql");
    // Taken after the other counter's deletion, so that only what update_profile writes could make
    // a difference.
    const Books before = books();
    EXPECT_EQ(update_profile({.username = "ann", .password = "other", .ask_log_out = true}),
              Outcome<ProfileUpdated>(Refusal::user_missing));
    EXPECT_EQ(books(), before);
}

TEST_F(EntryOperations, SettingsAndTheWizardAreStoredWithTheirJournal) {
    update_settings({.launch_configuration = false,
                     .guest_mode_enabled = true,
                     .max_user_debt = 12.5,
                     .admin_password = "4321"});
    EXPECT_EQ(get_value_setting("Launch Program Setup Wizard"), SettingValue{false});
    EXPECT_EQ(get_value_setting("Guest Mode Enabled"), SettingValue{true});
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{12.5});
    // The stored value is a hash, so it is checked with verify_password and not compared with
    // "4321".
    EXPECT_TRUE(verify_password("4321", value_text(get_value_setting("Admin Password"))));
    std::vector<std::string> subjects;
    for (const JournalEntry& entry : journal()) {
        subjects.push_back(entry.subject);
    }
    // The wizard was due from the first start: it, the guests, the debt and the password all changed.
    EXPECT_EQ(subjects, (std::vector<std::string>{"Launch Program Setup Wizard", "Guest Mode Enabled",
                                                  "Max User Debt", "Admin Password"}));

    // Turns the wizard on again. The first update had already turned it off, so without this the
    // check after complete_setup_wizard would pass even if that call changed nothing.
    update_settings({.launch_configuration = true});
    complete_setup_wizard();
    EXPECT_EQ(get_value_setting("Launch Program Setup Wizard"), SettingValue{false});
    // The "4321" set earlier no longer applies: by the end of the wizard the default password is
    // the one that verifies.
    EXPECT_TRUE(
        verify_password(get_default_admin_password(), value_text(get_value_setting("Admin Password"))));
    const std::vector<JournalEntry> entries = journal();
    // An ASSERT, since back() on an empty vector is undefined: the test has to stop here. The list
    // is oldest first, so back() is what the wizard wrote last.
    ASSERT_GE(entries.size(), 3U);
    EXPECT_EQ(entries.back(),
              (JournalEntry{
                  .who = "Admin", .action = "Setup Wizard Completed", .subject = "Program Setup Wizard"}));
}

TEST_F(EntryOperations, AnEventIsAnAdminRowWithItsProfitAndAnAmountPastANumberIsRefused) {
    const Outcome<EventRecorded> recorded = record_event("Spoiled milk", -12.5);
    ASSERT_TRUE(std::holds_alternative<EventRecorded>(recorded));
    const Row row = get_data_table("History").back();
    EXPECT_EQ(row[0], Value{std::get<EventRecorded>(recorded).history_identifier});
    // Compared from column 3 on; the ID in column 0 is checked above. The amount stands in the
    // last column alone, as the profit, and the columns for user, item price and balances stay
    // empty.
    EXPECT_EQ(Row(row.begin() + 3, row.end()),
              (Row{Value{}, std::string("Admin"), std::string("Event"), std::string("Spoiled milk"), Value{},
                   Value{}, Value{}, Value{}, Value{}, -12.5}));

    const Books before = books();
    // Infinity and NaN are separate cases, because a check against a largest amount alone would
    // let NaN through: every ordered comparison with it is false.
    for (const double amount : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_EQ(record_event("Huge", amount), Outcome<EventRecorded>(Refusal::not_finite)) << amount;
    }
    EXPECT_EQ(books(), before);
}

namespace {

// The recursive part counts from 1 until n reaches rows, and one INSERT writes them all. The first
// SELECT yields its row regardless, so rows must be at least 1. In an empty History the IDs are
// expected to run from 1, which delete_first relies on.
void fill_history(int rows) {
    execute_sql(
        R"sql(WITH RECURSIVE counter(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM counter WHERE n < )sql" +
        std::to_string(rows) + R"sql()
        INSERT INTO History ("Date", "Time", "Mode", "Action", "Description", "Profit")
        SELECT '2024-01-01', '12:00:00', 'Guest', 'Purchase', 'row ' || n, 0.5 FROM counter)sql");
}

// A file where the folder of the copies should be: no copy can be made.
void block_backups() {
    // Needs the data root to exist, as ofstream creates no folders, and no "Backups" folder in it
    // yet, so it is called after init_storage on fresh books.
    std::ofstream(data_root() / "Backups") << "not a folder";
}

// is_directory has to come first: is_empty throws for a missing path, and the file that
// block_backups writes is not empty, so it would otherwise pass for a copy.
bool copy_made() {
    const std::filesystem::path folder = data_root() / "Backups";
    return std::filesystem::is_directory(folder) && !std::filesystem::is_empty(folder);
}

}  // namespace

// A large change is made only after its copy: one that cannot be made refuses the change, which then
// wrote nothing; a small deletion needs none.
TEST_F(EntryOperations, TheHistoryIsTrimmedOrDeletedOnlyOnceItsCopyIsMade) {
    struct Case {
        std::string what;
        int rows;
        std::function<bool()> change;  // true when the books made the change
        bool blocked;
        bool changed;
        bool copied;
    };
    // A trim can fail to happen in two ways, by another outcome than HistoryTrimmed or by
    // HistoryTrimmed with trimmed unset; both count as "not changed".
    const auto trim = [] {
        const auto outcome = trim_history();
        return std::holds_alternative<HistoryTrimmed>(outcome) && std::get<HistoryTrimmed>(outcome).trimmed;
    };
    const auto delete_first = [](std::int64_t how_many) {
        // Captures how_many by value, because the returned function runs long after this call's
        // parameter is gone.
        return [how_many] {
            std::vector<Value> identifiers;
            for (std::int64_t identifier = 1; identifier <= how_many; ++identifier) {
                identifiers.emplace_back(identifier);
            }
            return std::holds_alternative<HistoryRowsDeleted>(delete_history_selection(identifiers));
        };
    };
    // The smallest deletion that needs a copy; large - 1 is exactly the limit and still goes
    // without one.
    const auto large = static_cast<std::int64_t>(history_rows_deleted_without_backup) + 1;
    // The cases sit on both sides of each limit: 499 and 500 rows for the trim, large - 1 and
    // large for the deletion. The small deletion runs with the backups blocked and still succeeds,
    // which shows that it does not depend on a copy.
    for (const Case& c : std::vector<Case>{
             {"a trim not yet due", 499, trim, false, false, false},
             {"a trim", 500, trim, false, true, true},
             {"a trim without its copy", 500, trim, true, false, false},
             {"a small deletion", 100, delete_first(large - 1), true, true, false},
             {"a large deletion", 100, delete_first(large), false, true, true},
             {"a large deletion without its copy", 100, delete_first(large), true, false, false},
         }) {
        SCOPED_TRACE(c.what);
        // Every case needs empty books: a copy left by the case before would be taken for this
        // one's, and leftover History rows would upset the row numbers.
        std::filesystem::remove_all(data_root());
        close_database();
        init_storage();
        fill_history(c.rows);
        if (c.blocked) {
            block_backups();
        }
        const Books before = books();
        EXPECT_EQ(c.change(), c.changed);
        EXPECT_EQ(copy_made(), c.copied);
        if (!c.changed) {
            EXPECT_EQ(books(), before);
        } else {
            EXPECT_LT(count("History"), c.rows);
            // One entry for the whole change, however many rows it removed. The rows of
            // fill_history go in by plain SQL and add none.
            EXPECT_EQ(count("Journal"), 1);
        }
    }
}

namespace {

// Ann ($10.00) bought two Cola ($1.50, $0.40 profit each) out of 20: History row 1.
class Refunds : public EntryOperations {
  protected:
    void SetUp() override {
        // The base comes first, as the user and the item need their tables.
        EntryOperations::SetUp();
        insert_user("ann", 10.0, "Ann", "Lee");
        execute_sql(R"sql(INSERT INTO Items ("ID", "Name", "Price", "Profit", "Stock")
                          VALUES (1, 'Cola', 1.5, 0.4, 20))sql");
        // Bought through the real operation, so that everything a purchase records is there for
        // the refund to find. It leaves Ann 10.00 - 2 x 1.50 = 7.00 and the stock at 20 - 2 = 18.
        ASSERT_TRUE(std::holds_alternative<PurchaseDone>(
            purchase_item({.buyer = Buyer::user, .username = "ann", .item_identifier = 1, .quantity = 2})));
    }

    // Static, so that the captureless lambdas in the cases below can call it. EXPECT is used
    // because ASSERT cannot return from a function with a result; if the plan was refused,
    // std::get throws and ends the test.
    static RefundPlan asked() {
        const RefundDecision decision = plan_refund({Value{std::int64_t{1}}});
        EXPECT_TRUE(std::holds_alternative<RefundPlan>(decision));
        return std::get<RefundPlan>(decision);
    }
};

}  // namespace

// The window asked with the balance and stock it read; another counter moved both before the Confirm. The
// refund goes onto what is stored: neither the other counter's change nor the refund is lost.
TEST_F(Refunds, GoBackOntoTheBalanceAndStockAsStoredNow) {
    const RefundPlan plan = asked();
    EXPECT_EQ(plan.balance_old, 7.0);
    EXPECT_EQ(plan.stock_old, 18);
    another_counter_writes(R"sql(UPDATE Users SET "Balance" = 50.25 WHERE "Username" = 'ann';
                                 UPDATE Items SET "Stock" = 5 WHERE "ID" = 1)sql");
    const auto outcome = refund_purchase(plan);
    ASSERT_TRUE(std::holds_alternative<PurchaseRefunded>(outcome));
    const auto& done = std::get<PurchaseRefunded>(outcome);
    // 50.25 as stored now plus the 3.00 paid. Working from the plan's 7.00 would give 10.00 and
    // lose the other counter's change; likewise the stock is 5 + 2 = 7, not 18 + 2 = 20.
    EXPECT_EQ(balance("ann"), 53.25);
    EXPECT_EQ(stock(1), 7);
    // The result reports the values found at the write, not those the plan was made with.
    EXPECT_EQ(done.balance_old, 50.25);
    EXPECT_EQ(done.balance_new, 53.25);
    EXPECT_EQ(done.stock_old, 5);
    EXPECT_EQ(done.stock_new, 7);
    const Row row = get_data_table("History").back();
    EXPECT_EQ(row[0], Value{done.history_identifier});
    // The refund mirrors the purchase with negative figures: -3.0 is two at $1.50 and -0.8 two
    // profits of $0.40.
    EXPECT_EQ(Row(row.begin() + 3, row.end()),
              (Row{std::string("Ann Lee (ann)"), std::string("Admin"), std::string("Refund"),
                   std::string("Refund of purchase 1: 2 x \"Cola\" for $1.50 each"), -3.0, 50.25, 53.25,
                   std::int64_t{5}, std::int64_t{7}, -0.8}));
    EXPECT_EQ(count("Refunds"), 1);
    EXPECT_EQ(journal().size(), 1U);
    EXPECT_EQ(get_notifications("ann").size(), 1U);
}

// What changed between the question and the Confirm is decided again where the refund is written; a refusal
// writes nothing.
TEST_F(Refunds, AreRefusedWhenTheBooksChangedSinceTheQuestion) {
    struct Case {
        std::string what;
        // Runs between the plan and the refund, in the place of whatever happens while the
        // question is open.
        std::function<void()> meanwhile;
        RefundRefusal refusal;
    };
    for (const Case& c : std::vector<Case>{
             {"refunded already (a second Confirm of one question)",
              [] { ASSERT_TRUE(std::holds_alternative<PurchaseRefunded>(refund_purchase(asked()))); },
              RefundRefusal::already_refunded},
             {"the buyer deleted",
              [] { another_counter_writes(R"sql(DELETE FROM Users WHERE "Username" = 'ann')sql"); },
              RefundRefusal::user_deleted},
             {"the item deleted: the stock the question named has nowhere to go",
              [] { delete_entry_table("Items", "ID", Value{std::int64_t{1}}); }, RefundRefusal::changed},
             {"the purchase's row deleted", [] { delete_history_rows({Value{std::int64_t{1}}}); },
              RefundRefusal::not_a_purchase},
             {"a balance that no amount can hold",
              [] {
                  // Each 1e308 is a finite double, but their sum of 2e308 is past the largest one,
                  // about 1.8e308, and would become infinity.
                  another_counter_writes(R"sql(UPDATE Users SET "Balance" = 1e308;
                                               UPDATE History SET "Total" = 1e308 WHERE "ID" = 1)sql");
              },
              RefundRefusal::too_large},
         }) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once and will run TearDown once at the end, so each
        // pass closes the current books before it opens new ones and the calls stay paired.
        TearDown();  // the books of the case before, on a server
        std::filesystem::remove_all(data_root());
        close_database();
        SetUp();
        const RefundPlan plan = asked();
        c.meanwhile();
        // Taken after the meanwhile step, which writes too. In the first case it already includes
        // the completed refund, so a second one would show.
        const Books before = books();
        EXPECT_EQ(refund_purchase(plan), (std::variant<PurchaseRefunded, RefundRefusal>(c.refusal)));
        EXPECT_EQ(books(), before);
    }
}

TEST_F(EntryOperations, TheStoreDeletesAShownNotificationOnceAndKeepsTheSearchMode) {
    insert_user("ann");
    append_notifications("ann", 2, std::string("Hello"));
    // Column 0 is the notification's identifier, which is what dismiss_notification takes.
    const std::int64_t shown = value_whole_number(get_notifications("ann").front()[0]);
    EXPECT_TRUE(dismiss_notification(shown));
    // A second dismissal, as from a window still showing the message, returns false and does not
    // throw.
    EXPECT_FALSE(dismiss_notification(shown));
    EXPECT_TRUE(get_notifications("ann").empty());

    EXPECT_EQ(store_search_mode("ann", "Barcode"), Outcome<SearchModeStored>(SearchModeStored{}));
    EXPECT_EQ(get_value_table("Users", "Username", Value{std::string("ann")}, "Search Mode"),
              Value{std::string("Barcode")});
    const Books before = books();
    // Nobody named "bob" was inserted. An UPDATE that matches no row is no error in SQL, so the
    // missing user has to be reported as a refusal of its own.
    EXPECT_EQ(store_search_mode("bob", "ID"), Outcome<SearchModeStored>(Refusal::user_missing));
    EXPECT_EQ(books(), before);
}
