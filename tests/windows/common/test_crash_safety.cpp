// A child process buys, pays, saves the Settings or trims History in a loop and is killed with SIGKILL at
// random moments, many times over: afterwards every action is whole or absent and the database is sound.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "data/data.h"
#include "data/database.h"
#include "data/journal.h"

namespace {

constexpr int kills = 30;

struct KillCounts {
    int kills = 0;
    int inside_a_write = 0;  // a journal was left behind: the kill fell inside a transaction
};

// Called after each kill with what the child wrote on standard output after its "ready".
using AfterKill = std::function<void(const std::string& told)>;

// The moments of the kills are drawn from a seed, fresh at every run unless TUCKBOOK_CRASH_SEED gives one.
// The seed is printed on the test's output and named in every failure; to replay a failure, run it again
// with that seed, for instance:
//   TUCKBOOK_CRASH_SEED=123 ./tests/tests_windows --gtest_filter='CrashSafety.*'
// The same seed gives the same delays; where a kill lands still depends on how fast the child runs.
unsigned crash_seed() {
    if (const char* chosen = std::getenv("TUCKBOOK_CRASH_SEED")) {
        return static_cast<unsigned>(std::stoul(chosen));
    }
    return std::random_device{}();
}

class CrashSafety : public testing::Test {
  protected:
    CrashSafety() {
        std::cout << "[ seed     ] TUCKBOOK_CRASH_SEED=" << seed << '\n';
        RecordProperty("seed", std::to_string(seed));
    }
    const unsigned seed = crash_seed();

  private:
    const testing::ScopedTrace trace_{__FILE__, __LINE__, "seed " + std::to_string(seed)};
};

std::string read_to_end(int descriptor) {
    std::string told;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(descriptor, buffer, sizeof buffer)) > 0) {
        told.append(buffer, static_cast<std::size_t>(got));
    }
    return told;
}

KillCounts kill_at_random_moments(const char* mode, unsigned seed, int longest_delay_microseconds = 20'000,
                                  const AfterKill& after_kill = {}) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_microseconds(0, longest_delay_microseconds);

    KillCounts counts;
    for (int round = 0; round < kills; ++round) {
        int ready[2];
        if (::pipe(ready) != 0) {
            ADD_FAILURE() << "no pipe";
            return counts;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(ready[1], STDOUT_FILENO);
            ::execl(CRASH_SAFETY_CHILD, CRASH_SAFETY_CHILD, mode, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        pollfd waiting{ready[0], POLLIN, 0};
        char answer = 0;
        const bool started = ::poll(&waiting, 1, 30'000) == 1 && ::read(ready[0], &answer, 1) == 1;
        std::this_thread::sleep_for(std::chrono::microseconds(delay_microseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string told = read_to_end(ready[0]);
        ::close(ready[0]);
        if (!started || !WIFSIGNALED(status)) {
            ADD_FAILURE() << "the child did not run until it was killed (status " << status << ")";
            return counts;
        }
        ++counts.kills;
        std::error_code error;
        if (std::filesystem::file_size("Data/Database.db-journal", error) > 0 && !error) {
            ++counts.inside_a_write;
        }
        if (after_kill) {
            after_kill(told);
        }
    }
    return counts;
}

Value query(const std::string& sql) {
    Connection connection;
    Statement statement = connection.prepare(sql);
    EXPECT_TRUE(statement.step()) << sql;
    return statement.column(0);
}

// The newest value the journal gives a setting, or `before` when it has none.
std::string last_journaled(const std::string& setting, const std::string& before) {
    Connection connection;
    Statement statement = connection.prepare(
        R"sql(SELECT "New Value" FROM Journal WHERE "Subject" = ?1 ORDER BY "ID" DESC LIMIT 1)sql");
    statement.bind(1, setting);
    return statement.step() ? value_text(statement.column(0)) : before;
}

double number(const Value& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*whole);
    }
    return std::get<double>(value);
}

// History columns after the ID, date and time.
enum HistoryColumn : std::size_t { action = 5, total = 7, balance_old, balance_new, stock_old, stock_new };

void prepare_shop(double balance) {
    init_storage();
    append_users("Ann", "Lee", "ann", "secret");
    set_value_table("Users", "Username", std::string("ann"), "Balance", balance);
    append_items();
    set_value_table("Items", "ID", std::int64_t{1}, "Name", std::string("Cola"));
    set_value_table("Items", "ID", std::int64_t{1}, "Price", 1.25);
    set_value_table("Items", "ID", std::int64_t{1}, "Profit", 0.5);
    set_value_table("Items", "ID", std::int64_t{1}, "Stock", std::int64_t{1'000'000});
}

}  // namespace

TEST_F(CrashSafety, EveryPurchaseIsWholeHoweverOftenTheBuyerIsKilled) {
    prepare_shop(100.0);
    const KillCounts counts = kill_at_random_moments("buy", seed);
    ASSERT_EQ(counts.kills, kills);
    RecordProperty("kills_inside_a_write", counts.inside_a_write);
    EXPECT_GT(counts.inside_a_write, 0) << "no kill fell inside a write: the check proved nothing";

    // Opening the database rolls back what a kill left half-done.
    EXPECT_EQ(query("PRAGMA integrity_check"), Value{std::string("ok")});
    const Rows history = get_data_table("History");
    EXPECT_FALSE(history.empty()) << "the child never bought anything";
    double balance = 100.0;
    std::int64_t stock = 1'000'000;
    for (const Row& row : history) {
        EXPECT_EQ(row[action], Value{std::string("Purchase")});
        EXPECT_EQ(row[total], Value{1.25});
        EXPECT_EQ(row[balance_old], Value{balance});
        EXPECT_EQ(row[stock_old], Value{stock});
        balance = round_to_cents(balance - 1.25);
        --stock;
        EXPECT_EQ(row[balance_new], Value{balance});
        EXPECT_EQ(row[stock_new], Value{stock});
    }
    // Stock and balance agree with the History rows: nothing charged or taken without its record.
    EXPECT_EQ(get_value_table("Items", "ID", std::int64_t{1}, "Stock"), Value{stock});
    EXPECT_EQ(get_value_table("Users", "Username", std::string("ann"), "Balance"), Value{balance});
}

TEST_F(CrashSafety, EveryRefundIsWholeHoweverOftenTheRefunderIsKilled) {
    prepare_shop(100.0);
    // A purchase and its refund take several writes; in a sanitizer build on a busy machine a pair can
    // take longer than the purchases' 20 ms, so the kills are spread wider for the refunds to happen.
    const KillCounts counts = kill_at_random_moments("refund", seed, 200'000);
    ASSERT_EQ(counts.kills, kills);
    RecordProperty("kills_inside_a_write", counts.inside_a_write);
    EXPECT_GT(counts.inside_a_write, 0) << "no kill fell inside a write: the check proved nothing";

    EXPECT_EQ(query("PRAGMA integrity_check"), Value{std::string("ok")});
    const Rows history = get_data_table("History");
    std::int64_t purchases = 0;
    std::int64_t refunds = 0;
    for (const Row& row : history) {
        const bool refund = value_text(row[action]) == "Refund";
        refunds += refund ? 1 : 0;
        purchases += refund ? 0 : 1;
        // Each refund row follows its purchase and moves the stock and balance back by exactly one.
        if (refund) {
            EXPECT_EQ(number(row[balance_new]), round_to_cents(number(row[balance_old]) + 1.25));
            EXPECT_EQ(number(row[stock_new]), number(row[stock_old]) + 1);
        }
    }
    EXPECT_GT(refunds, 0) << "the child never refunded anything";
    // A refund's mark, its row, its stock and its balance are written together, or none of them.
    EXPECT_EQ(number(query("SELECT COUNT(*) FROM Refunds")), static_cast<double>(refunds));
    EXPECT_EQ(number(query("SELECT COUNT(*) FROM Refunds WHERE \"Purchase ID\" IN "
                           "(SELECT \"ID\" FROM History WHERE \"Action\" = 'Purchase')")),
              static_cast<double>(refunds));
    // Its journal entry too: one for each refund row, naming that refund.
    EXPECT_EQ(number(query("SELECT COUNT(*) FROM Journal")), static_cast<double>(refunds));
    EXPECT_EQ(number(query(R"sql(SELECT COUNT(*) FROM Journal WHERE "Action" = 'Purchase Refunded' AND
        "New Value" IN (SELECT "Description" || ', $1.25 refunded' FROM History WHERE "Action" = 'Refund'))sql")),
              static_cast<double>(refunds));
    // Only a kill between a purchase and its refund leaves a purchase unrefunded.
    const std::int64_t kept = purchases - refunds;
    EXPECT_LE(kept, counts.kills);
    EXPECT_EQ(value_whole_number(get_value_table("Items", "ID", std::int64_t{1}, "Stock")), 1'000'000 - kept);
    EXPECT_EQ(value_amount(get_value_table("Users", "Username", std::string("ann"), "Balance")),
              round_to_cents(100.0 - 1.25 * static_cast<double>(kept)));
    EXPECT_EQ(get_stat_profit(), round_to_cents(0.5 * static_cast<double>(kept)));
}

TEST_F(CrashSafety, EveryPaymentIsWholeHoweverOftenThePayerIsKilled) {
    prepare_shop(0.0);
    const KillCounts counts = kill_at_random_moments("pay", seed);
    ASSERT_EQ(counts.kills, kills);
    RecordProperty("kills_inside_a_write", counts.inside_a_write);
    EXPECT_GT(counts.inside_a_write, 0) << "no kill fell inside a write: the check proved nothing";

    EXPECT_EQ(query("PRAGMA integrity_check"), Value{std::string("ok")});
    const Rows history = get_data_table("History");
    EXPECT_FALSE(history.empty()) << "the child never paid anything";
    double balance = 0.0;
    for (const Row& row : history) {
        EXPECT_EQ(number(row[balance_old]), balance);
        balance = round_to_cents(balance + 2.5);
        EXPECT_EQ(number(row[balance_new]), balance);
    }
    EXPECT_EQ(get_value_table("Users", "Username", std::string("ann"), "Balance"), Value{balance});
    // The notifications were merged in the same transactions: at most one "set to" message and one payment
    // message wait, and a "set to" message tells a balance that was stored.
    const Rows messages = get_notifications("ann");
    EXPECT_EQ(messages.empty(), history.empty());
    ASSERT_LE(messages.size(), 2u);
    if (!messages.empty() && std::get<std::int64_t>(messages.front()[2]) == 0) {
        const std::string& text = std::get<std::string>(messages.front()[3]);
        bool told_a_stored_balance = false;
        for (const Row& row : history) {
            told_a_stored_balance |=
                text == "Your balance has been set to " + convert_money(number(row[balance_new])) + ".";
        }
        EXPECT_TRUE(told_a_stored_balance) << text;
    }
}

// Each delivery and each count is written with its journal entry (and a count with its row of Stock
// Counts), or not at all: the journal replayed from the first stock gives the stock stored.
TEST_F(CrashSafety, EveryReceiptAndCountIsWholeHoweverOftenTheStockroomIsKilled) {
    prepare_shop(0.0);
    // A delivery and its count are two writes, as a purchase and its refund are: the kills are spread as
    // wide, so that counts happen on a busy machine too.
    const KillCounts counts = kill_at_random_moments("stock", seed, 200'000);
    ASSERT_EQ(counts.kills, kills);
    RecordProperty("kills_inside_a_write", counts.inside_a_write);
    EXPECT_GT(counts.inside_a_write, 0) << "no kill fell inside a write: the check proved nothing";

    EXPECT_EQ(query("PRAGMA integrity_check"), Value{std::string("ok")});
    std::int64_t stock = 1'000'000;
    std::int64_t counted = 0;
    const Rows journal = get_data_journal();  // newest first
    for (auto entry = journal.rbegin(); entry != journal.rend(); ++entry) {
        const std::string action = value_text((*entry)[4]);
        const std::int64_t before = std::stoll(value_text((*entry)[6]));
        const std::int64_t after = std::stoll(value_text((*entry)[7]));
        EXPECT_EQ(before, stock) << action;
        EXPECT_EQ(after, action == "Stock Received" ? stock + 3 : stock - 1) << action;
        counted += action == "Stock Counted" ? 1 : 0;
        stock = after;
    }
    EXPECT_GT(counted, 0) << "the child never counted anything";
    EXPECT_EQ(get_value_table("Items", "ID", std::int64_t{1}, "Stock"), Value{stock});
    const Rows rows = get_data_table("Stock Counts");
    EXPECT_EQ(static_cast<std::int64_t>(rows.size()), counted);
    for (const Row& row : rows) {
        EXPECT_EQ(number(row[5]), number(row[4]) - 1);
        EXPECT_EQ(row[6], Value{-0.75});  // one missing at $1.25 less $0.50 profit
    }
}

// The child saves all four settings to one set and back again; every kill, also one inside a Save, leaves
// a file that reads as one whole set.
TEST_F(CrashSafety, EverySettingsSaveIsWholeHoweverOftenTheSaverIsKilled) {
    init_storage();
    set_value_setting("Launch Program Setup Wizard", false);  // the second set, as the child starts on
    int inside_a_save = 0;
    int first_set = 0;
    int second_set = 0;
    int rolled_forward = 0;
    const auto check_settings = [&](const std::string& told) {
        inside_a_save += !told.empty() && told.back() == 'b';
        // As the next start would: a Save cut short between its commit and its rename is finished, one cut
        // short before its commit is undone.
        rolled_forward += recover_pending_settings();
        for (const auto& file : std::filesystem::directory_iterator("Data")) {
            EXPECT_FALSE(file.path().filename().string().starts_with("Settings.yaml.pending-"))
                << file.path();
        }
        const bool launch = value_boolean(get_value_setting("Launch Program Setup Wizard"));
        const bool guest = value_boolean(get_value_setting("Guest Mode Enabled"));
        const double debt = value_amount(get_value_setting("Max User Debt"));
        const bool password_of_first_set =
            verify_password("4321", value_text(get_value_setting("Admin Password")));
        if (launch && guest && debt == 12.5 && password_of_first_set) {
            ++first_set;
        } else if (!launch && !guest && debt == 30.0 && !password_of_first_set) {
            ++second_set;
        } else {
            ADD_FAILURE() << "a kill left half a Save: wizard " << launch << ", guests " << guest << ", debt "
                          << debt << ", password 4321 " << password_of_first_set;
        }
        // Every Save journals its changes with it: the last value the journal gives each setting (or, before
        // any Save, the one it started with) is the file's.
        EXPECT_EQ(last_journaled("Launch Program Setup Wizard", "False"), launch ? "True" : "False");
        EXPECT_EQ(last_journaled("Guest Mode Enabled", "False"), guest ? "True" : "False");
        EXPECT_EQ(last_journaled("Max User Debt", "$30.00"), convert_money(debt));
    };
    // A Save takes about as long as hashing the password, so the kills are spread over several Saves.
    const KillCounts counts = kill_at_random_moments("settings", seed, 400'000, check_settings);
    ASSERT_EQ(counts.kills, kills);
    RecordProperty("kills_inside_a_save", inside_a_save);
    EXPECT_GT(inside_a_save, 0) << "no kill fell inside a Save: the check proved nothing";
    EXPECT_GT(first_set, 0) << "the child never finished a Save";
    EXPECT_GT(second_set, 0) << "the child never finished a second Save";
    RecordProperty("saves_rolled_forward_at_start", rolled_forward);
}

// The child fills History to 500 rows and trims it, again and again; after every kill each row ever
// written is in exactly one of History and its archive.
TEST_F(CrashSafety, EveryTrimmedRowIsInExactlyOneTableHoweverOftenTheTrimIsKilled) {
    init_storage();
    int inside_a_trim = 0;
    const auto check_rows = [&](const std::string& told) {
        inside_a_trim += !told.empty() && told.back() == 't';
        ASSERT_EQ(query("PRAGMA integrity_check"), Value{std::string("ok")});
        const Value written =
            query("SELECT COALESCE(MAX(seq), 0) FROM sqlite_sequence WHERE name = 'History'");
        const Value in_history = query("SELECT COUNT(*) FROM History");
        const Value in_archive = query(R"sql(SELECT COUNT(*) FROM "History Archive" WHERE "Deleted" = 0)sql");
        const Value in_both =
            query(R"sql(SELECT COUNT(*) FROM History WHERE "ID" IN (SELECT "ID" FROM "History Archive"))sql");
        EXPECT_EQ(in_both, Value{std::int64_t{0}});
        EXPECT_EQ(number(in_history) + number(in_archive), number(written));
        EXPECT_EQ(query(R"sql(SELECT COUNT(*) FROM "History Archive")sql"), in_archive);
        // Each trim moves 380 of its 500 rows and is journaled with them, or neither.
        EXPECT_EQ(number(in_archive), 380.0 * number(query("SELECT COUNT(*) FROM Journal")));
    };
    const KillCounts counts = kill_at_random_moments("trim", seed, 20'000, check_rows);
    ASSERT_EQ(counts.kills, kills);
    RecordProperty("kills_inside_a_trim", inside_a_trim);
    EXPECT_GT(inside_a_trim, 0) << "no kill fell inside a trim: the check proved nothing";
    EXPECT_GT(number(query(R"sql(SELECT COUNT(*) FROM "History Archive")sql")), 0.0)
        << "the child never finished a trim";
}
