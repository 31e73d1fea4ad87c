/*
 * Runs in_transaction against a SQLite store and checks what an action sees of its own writes,
 * what a second connection sees before and after the commit, and what is left after a failure at
 * either nesting level. The fixture stores ann with a balance of 5.0 and item 1 with a stock of
 * 10, so those are the values a rollback must bring back. Most helpers read as the action itself
 * does, while committed_value reads from outside; comparing the two tells a pending write from a
 * stored one. The rounding test at the end needs no store and holds round_to_cents to the text of
 * convert_money.
 */
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "data_fixture.h"

namespace {

// What another program (or a second copy) sees: a connection of its own, outside any transaction here.
Value committed_value(const std::string& sql) {
    return another_counter_value(sql);
}

// Reads by the same kind of call an action uses, so within in_transaction it returns the pending
// stock, not the committed one.
Value stock_of_cola() {
    return get_value_table("Items", "ID", std::int64_t{1}, "Stock");
}

Value balance_of_ann() {
    return get_value_table("Users", "Username", std::string("ann"), "Balance");
}

std::int64_t history_rows() {
    return std::get<std::int64_t>(query_value("SELECT COUNT(*) FROM History"));
}

// The writes of a purchase of one item by ann: stock, balance, History row.
void purchase_writes(std::int64_t stock_new, double balance_new) {
    // The History row is written last on purpose for the failure tests: when it is refused, the
    // stock and the balance have already been changed and must be undone. The tests pass 9 and
    // 3.5, which is 10 less one item and 5.0 less the total of 1.5.
    set_value_table("Items", "ID", std::int64_t{1}, "Stock", stock_new);
    set_value_table("Users", "Username", std::string("ann"), "Balance", balance_new);
    append_history({.user = "Ann Lee (ann)",
                    .mode = "User",
                    .action = "Purchase",
                    .description = "1 x Cola",
                    .total = 1.5});
}

class Transactions : public DataStore {
  protected:
    void SetUp() override {
        DataStore::SetUp();
        insert_user("ann", 5.0);
        // The ID is given explicitly because the helpers and the writes above look the item up as
        // ID 1.
        execute_sql(R"sql(INSERT INTO Items ("ID", "Name", "Stock") VALUES (1, 'Cola', 10))sql");
    }
};

}  // namespace

TEST_F(Transactions, AllWritesAreSeenByOthersOnlyOnceTheWholeIsCommitted) {
    in_transaction([] {
        purchase_writes(9, 3.5);
        // Inside, every call reads what the action wrote so far; outside, nothing is there yet.
        EXPECT_EQ(stock_of_cola(), Value{std::int64_t{9}});
        EXPECT_EQ(history_rows(), 1);
        EXPECT_EQ(committed_value(R"sql(SELECT "Stock" FROM Items)sql"), Value{std::int64_t{10}});
        EXPECT_EQ(committed_value("SELECT COUNT(*) FROM History"), Value{std::int64_t{0}});
    });
    EXPECT_EQ(committed_value(R"sql(SELECT "Stock" FROM Items)sql"), Value{std::int64_t{9}});
    EXPECT_EQ(committed_value(R"sql(SELECT "Balance" FROM Users)sql"), Value{3.5});
    EXPECT_EQ(committed_value("SELECT COUNT(*) FROM History"), Value{std::int64_t{1}});
}

TEST_F(Transactions, AFailureAnywhereLeavesNothingAndIsThrownOn) {
    // The failure of a database write (a trigger stands in for a full disk) and one of the program's own.
    refuse_writes("History", "INSERT");
    // The trigger stops the third write of the purchase, so stock 9 and balance 3.5 are already
    // pending when the error is thrown.
    expect_failure<DatabaseError>([] { in_transaction([] { purchase_writes(9, 3.5); }); }, "disk full");
    // Lifted before the last purchase of this test, which has to add a History row itself.
    stop_refusing_writes("History");
    EXPECT_THROW(in_transaction([] {
                     // A std::logic_error comes from no database call, so the rollback has to
                     // follow from an exception leaving the action, whatever its type.
                     set_value_table("Items", "ID", std::int64_t{1}, "Stock", std::int64_t{9});
                     throw std::logic_error("stopped half-way");
                 }),
                 std::logic_error);
    EXPECT_EQ(stock_of_cola(), Value{std::int64_t{10}});
    EXPECT_EQ(balance_of_ann(), Value{5.0});
    EXPECT_EQ(history_rows(), 0);
    // The connection is free again: the next action is stored.
    in_transaction([] { purchase_writes(9, 3.5); });
    // Read from outside, because a transaction left open by one of the failures would show 9
    // inside as well.
    EXPECT_EQ(committed_value(R"sql(SELECT "Stock" FROM Items)sql"), Value{std::int64_t{9}});
}

TEST_F(Transactions, NestedCallsJoinAndAnInnerFailureUndoesOnlyItsOwnWrites) {
    in_transaction([] {
        // This inner call returns normally, yet others still see 10: the commit belongs to the
        // outermost call.
        in_transaction([] { set_value_table("Items", "ID", std::int64_t{1}, "Stock", std::int64_t{9}); });
        EXPECT_EQ(committed_value(R"sql(SELECT "Stock" FROM Items)sql"), Value{std::int64_t{10}});
        try {
            in_transaction([] {
                // The exception is caught inside the outer action, so the outer transaction goes
                // on. The balance of 0.0 and the added item are undone, while the stock of 9
                // written by the earlier inner call stays.
                set_value_table("Users", "Username", std::string("ann"), "Balance", 0.0);
                append_items();  // has a transaction of its own, which joins too
                throw std::runtime_error("declined");
            });
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(balance_of_ann(), Value{5.0});
        // This item is kept. With the seeded one it makes the 2 counted below; had the item of the
        // failed inner call survived, the count would be 3.
        append_items();
    });
    // The table holds two items by now, so the query has to name the ID.
    EXPECT_EQ(committed_value(R"sql(SELECT "Stock" FROM Items WHERE "ID" = 1)sql"), Value{std::int64_t{9}});
    EXPECT_EQ(committed_value(R"sql(SELECT "Balance" FROM Users)sql"), Value{5.0});
    EXPECT_EQ(committed_value("SELECT COUNT(*) FROM Items"), Value{std::int64_t{2}});

    // An outer failure undoes what joined calls wrote, though they returned.
    EXPECT_THROW(in_transaction([] {
                     in_transaction([] { append_items(); });
                     throw std::runtime_error("stopped");
                 }),
                 std::runtime_error);
    EXPECT_EQ(committed_value("SELECT COUNT(*) FROM Items"), Value{std::int64_t{2}});
}

TEST_F(Transactions, AWriteAfterTheTransactionWasLostIsRefusedNotCommittedAlone) {
    // SQLite itself rolls a transaction back on some failures (a full disk, an I/O error); caught or not,
    // the rest of the action must not be stored piecemeal.
    EXPECT_THROW(in_transaction([] {
                     set_value_table("Items", "ID", std::int64_t{1}, "Stock", std::int64_t{9});
                     // Ends the transaction without in_transaction knowing. SQLite is then back in
                     // autocommit mode, where the balance update below would be committed alone:
                     // 3.5 paid with the stock still at 10.
                     execute_sql("ROLLBACK");
                     set_value_table("Users", "Username", std::string("ann"), "Balance", 3.5);
                 }),
                 DatabaseError);
    EXPECT_EQ(committed_value(R"sql(SELECT "Stock" FROM Items)sql"), Value{std::int64_t{10}});
    EXPECT_EQ(committed_value(R"sql(SELECT "Balance" FROM Users)sql"), Value{5.0});
}

TEST_F(Transactions, APaymentMergeReadsTheBalanceWrittenInTheSameTransaction) {
    append_notifications("ann", 1, 2.0);
    in_transaction([] {
        // Not yet committed when the second notification is appended. The message must say $8.00,
        // so the merge has to read inside the transaction and not take the 5.0 that others still
        // see.
        set_value_table("Users", "Username", std::string("ann"), "Balance", 8.0);
        append_notifications("ann", 1, 3.0);
    });
    const Rows messages = get_notifications("ann");
    // An ASSERT, because messages[0] below must not be read from an empty list.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][3], Value{std::string("Your balance has been set to $8.00.")});
}

TEST_F(Transactions, NonFiniteNumbersAreNeverStored) {
    for (const double number :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(number);
        expect_failure<DatabaseError>(
            [number] { set_value_table("Users", "Username", std::string("ann"), "Balance", number); },
            "not finite");
        // The total is finite, so the profit alone must be enough to refuse the row.
        EXPECT_THROW(append_history({.mode = "Guest",
                                     .action = "Purchase",
                                     .description = "1 x Cola",
                                     .total = 1.0,
                                     .profit = number}),
                     DatabaseError);
        // The stock of 9 is written before the balance is refused, so the stock of 10 checked
        // after the loop proves that the earlier write was undone.
        EXPECT_THROW(in_transaction([number] { purchase_writes(9, number); }), DatabaseError);
    }
    EXPECT_EQ(balance_of_ann(), Value{5.0});
    EXPECT_EQ(stock_of_cola(), Value{std::int64_t{10}});
    EXPECT_EQ(history_rows(), 0);
}

TEST(RoundToCents, GivesTheCentsThatTheMoneyTextShows) {
    struct Case {
        double amount, cents;
    };
    // The binary value decides, not the decimal one in the source: 2.675 and 1.005 are stored
    // slightly below the half cent and go down to 2.67 and 1.0. The last amount, -123456789.125,
    // is stored exactly, and its tie goes to the even cent, .12.
    for (const Case& test :
         {Case{.amount = 1.20 - 0.40 - 0.80, .cents = 0.0}, Case{.amount = 0.1 * 3.0, .cents = 0.3},
          Case{.amount = 2.675, .cents = 2.67}, Case{.amount = 1.005, .cents = 1.0},
          Case{.amount = -1.2349, .cents = -1.23}, Case{.amount = -1.235001, .cents = -1.24},
          Case{.amount = 19.99 * 3, .cents = 59.97}, Case{.amount = -0.004, .cents = 0.0},
          Case{.amount = 1e300, .cents = 1e300}, Case{.amount = -123456789.125, .cents = -123456789.12}}) {
        SCOPED_TRACE(test.amount);
        const double rounded = round_to_cents(test.amount);
        EXPECT_EQ(rounded, test.cents);
        // -0.0 == 0.0 holds, so the comparison above cannot see the sign; signbit can.
        EXPECT_FALSE(std::signbit(rounded) && rounded == 0.0) << "negative zero shows as a debt";
        if (test.cents != 0.0) {
            EXPECT_EQ(convert_money(rounded), convert_money(test.amount));
        }
    }
    EXPECT_EQ(convert_money(round_to_cents(1.20 - 0.40 - 0.80)), "$0.00");
    // Infinity and NaN have no cents and must come through unchanged.
    EXPECT_TRUE(std::isinf(round_to_cents(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(round_to_cents(std::numeric_limits<double>::quiet_NaN())));
}
