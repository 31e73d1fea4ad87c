/*
 * Checks the History table from writing to reading: how one entry is stored, which entries are
 * refused, when old rows are trimmed away, and the sums taken over what remains. Rows come in
 * through append_history, or through a bulk helper where hundreds are needed, and are read back as
 * whole tables or as statistics. The tests expect to start without users or history rows: the
 * statistics test asserts zero sums before it inserts anything, and the refusal test expects an
 * empty table at its end.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <ctime>
#include <regex>

#include "data_fixture.h"

namespace {

// Many rows in one transaction; going through append_history would commit each one.
void insert_history_rows(int count, const Value& profit = 1.0) {
    Connection connection;
    Transaction transaction(connection);
    Statement statement = connection.prepare(
        R"sql(INSERT INTO History ("Date", "Time", "Mode", "Action", "Description", "Profit")
              VALUES ('2024-01-01', '12:00:00', 'User', 'Purchase', 'row', ?1))sql");
    for (int row = 0; row < count; ++row) {
        statement.bind(1, profit);
        statement.step();
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
        // has to come before the next round's bind.
        statement.reset();
    }
    transaction.commit();
}

// Gives local time as zero-padded text from year down to second, so comparing two results as
// strings also compares them in time.
std::string local_date_time(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

const Value none{};

}  // namespace

TEST_F(DataStore, AHistoryRowHoldsTheNamedValuesAndOneClockReading) {
    // The clock is read before and after the writes; the stored time must lie between the two
    // readings.
    const std::time_t before = std::time(nullptr);
    append_history({.user = "Ann Lee (ann)",
                    .mode = "User",
                    .action = "Purchase",
                    .description = "2 x \"Chips\" for $1.50 each",
                    .total = 3.0,
                    .balance_old = 10.0,
                    .balance_new = 7.0,
                    .stock_old = 5,
                    .stock_new = 3,
                    .profit = 0.5});
    append_history({.mode = "Guest",
                    .action = "Purchase",
                    .description = "1 x \"Tea\" for $1.00 each",
                    .total = 1.0,
                    .stock_old = 4,
                    .stock_new = 3,
                    .profit = 0.25});
    const std::time_t after = std::time(nullptr);

    const Rows rows = get_data_table("History");
    ASSERT_EQ(rows.size(), 2u);
    // Skips ID, date and time, which a test cannot know in advance, and leaves the ten columns
    // from the user to the profit.
    const Row tail(rows[0].begin() + 3, rows[0].end());
    EXPECT_EQ(tail, (Row{std::string("Ann Lee (ann)"), std::string("User"), std::string("Purchase"),
                         std::string("2 x \"Chips\" for $1.50 each"), 3.0, 10.0, 7.0, std::int64_t{5},
                         std::int64_t{3}, 0.5}));
    // The guest row, written second, comes second and leaves out who bought and the balances.
    EXPECT_EQ(rows[1][3], none);
    EXPECT_EQ(rows[1][8], none);
    EXPECT_EQ(rows[1][9], none);
    EXPECT_LT(std::get<std::int64_t>(rows[0][0]), std::get<std::int64_t>(rows[1][0]));

    const std::string date = std::get<std::string>(rows[0][1]);
    const std::string time = std::get<std::string>(rows[0][2]);
    EXPECT_TRUE(std::regex_match(date, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}"))) << date;
    EXPECT_TRUE(std::regex_match(time, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"))) << time;
    // Both bounds are inclusive because the texts resolve only whole seconds, and the whole test
    // may run within one.
    const std::string written = date + " " + time;
    EXPECT_LE(local_date_time(before), written);
    EXPECT_GE(local_date_time(after), written);
}

// Each call leaves out exactly one of the three required values, so each is shown to be required
// on its own.
TEST_F(DataStore, AHistoryRowWithoutModeActionOrDescriptionIsRefused) {
    EXPECT_THROW(append_history({.action = "Event", .description = "x"}), DatabaseError);
    EXPECT_THROW(append_history({.mode = "Admin", .description = "x"}), DatabaseError);
    EXPECT_THROW(append_history({.mode = "Admin", .action = "Event"}), DatabaseError);
    EXPECT_TRUE(get_data_table("History").empty());
}

TEST_F(DataStore, CleaningTrimsFromFiveHundredRowsToTheNewestHundredTwenty) {
    struct Case {
        int inserted, deleted;
        bool trimmed;
        std::size_t left;
    };
    // The cases sit on both sides of the threshold: 499 rows stay, 500 are cut to 120. With 510
    // inserted and 20 deleted, 490 rows remain, which is below 500, so a trim that judged by the
    // highest ID instead of counting rows would fail here.
    for (const Case& test : {Case{.inserted = 120, .deleted = 0, .trimmed = false, .left = 120},
                             Case{.inserted = 499, .deleted = 0, .trimmed = false, .left = 499},
                             Case{.inserted = 500, .deleted = 0, .trimmed = true, .left = 120},
                             Case{.inserted = 510, .deleted = 20, .trimmed = false, .left = 490},
                             Case{.inserted = 700, .deleted = 0, .trimmed = true, .left = 120}}) {
        SCOPED_TRACE(test.inserted);
        execute_sql("DELETE FROM History");
        insert_history_rows(test.inserted);
        // Later expectations are relative to this ID, so they hold even if numbering does not
        // restart at 1 after the table is emptied.
        const std::int64_t newest =
            std::get<std::int64_t>(query_value(R"sql(SELECT MAX("ID") FROM History)sql"));
        for (int row = 0; row < test.deleted; ++row) {
            delete_entry_table("History", "ID", Value{newest - row});  // deleted rows do not count
        }
        EXPECT_EQ(clean_history(), test.trimmed);
        const Rows rows = get_data_table("History");
        ASSERT_EQ(rows.size(), test.left);
        if (test.trimmed) {
            // The newest 120 rows run from newest - 119 to newest inclusive. This holds because
            // the trimmed cases delete nothing beforehand, so their IDs have no gaps.
            EXPECT_EQ(rows.front()[0], Value{newest - 119});
            EXPECT_EQ(rows.back()[0], Value{newest});
            EXPECT_DOUBLE_EQ(get_stat_profit(), 120.0);  // the sums see only what is left
        }
    }
}

TEST_F(DataStore, StatisticsAreSumsOverTheCurrentRows) {
    EXPECT_EQ(get_stat_credit(), 0.0);
    EXPECT_EQ(get_stat_debt(), 0.0);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so only the sign bit can tell them apart.
    EXPECT_FALSE(std::signbit(get_stat_debt()));  // no debt is 0.0, not -0.0
    EXPECT_EQ(get_stat_profit(), 0.0);

    insert_user("a", -5.0);
    insert_user("b", -2.5);
    insert_user("c", 3.0);
    insert_user("d", 0.0);
    insert_user("e", 1.25);
    // Credit adds the balances above zero, 3.0 + 1.25, and debt those below, 5.0 + 2.5, given as a
    // positive number. These fractions are exact in binary, so plain equality is enough.
    EXPECT_EQ(get_stat_credit(), 4.25);
    EXPECT_EQ(get_stat_debt(), 7.5);

    append_history({.user = "A (a)",
                    .mode = "Admin",
                    .action = "Payment",
                    .description = "$5.00 added",
                    .total = 5.0,
                    .balance_old = -10.0,
                    .balance_new = -5.0});
    EXPECT_EQ(get_stat_profit(), 0.0);  // payments carry no profit
    append_history({.mode = "Guest", .action = "Purchase", .description = "p", .profit = 1.5});
    append_history({.mode = "User", .action = "Purchase", .description = "p", .profit = 2.0});
    EXPECT_EQ(get_stat_profit(), 3.5);
    append_history({.mode = "Admin", .action = "Event", .description = "Spoiled milk", .profit = -5.0});
    // A loss counts against earlier profit: 3.5 - 5.0 = -1.5.
    EXPECT_EQ(get_stat_profit(), -1.5);
}
