// Refund Purchase in the History window: each case from the window's key or button to what is stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "books/history.h"
#include "data/data.h"
#include "data/database.h"
#include "data/journal.h"
#include "data/operations_entry.h"
#include "store/store.h"
#include "testing/test_driver.h"
#include "ui/event_keys.h"
#include "ui/window.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

constexpr ui::Key table = keys::history::table;
// The purchase took 2 x $1.50 = $3.00, leaving 10.00 - 3.00 = 7.00 and 20 - 2 = 18 in stock. The
// question names those figures and what the refund turns them back into.
const std::string alice_refund_asked =
    "Refund 2 x \"Cola\" for $1.50 each to Alice Archer (alice)? Balance $7.00 → $10.00, stock 18 → 20.";

// Alice, with $10.00, buys two Cola at $1.50 ($0.40 profit each) out of 20, as the Store writes it; or a
// guest does.
void buy_two_cola(bool guest) {
    // A guest's state keeps its defaults apart from the mode, so the purchase carries no name and
    // no balance.
    StoreState state;
    state.mode = guest ? Mode::guest : Mode::user;
    if (!guest) {
        state.username = "alice";
        state.name_first = "Alice";
        state.name_last = "Archer";
        state.money = 10.0;
    }
    const Value id{std::int64_t{1}};
    // The row as it stood before the purchase, by position: ID, name, price, stock, an empty
    // value, profit. It is built by hand, so it has to agree with what prepare_shop stores for
    // item 1.
    const Row item{id, Value{std::string("Cola")}, Value{1.5}, Value{std::int64_t{20}}, Value{}, Value{0.4}};
    write_store_purchase(state, item, 2);
}

// Starts each case from an empty data folder, because the tests count on the first item and the
// first purchase both having ID 1. The purchase is written last, once the user and the item it
// changes are there. Alice exists in a guest's case too and keeps her $10.00, which is why those
// cases expect a balance of 10.
void prepare_shop(bool guest) {
    std::filesystem::remove_all("Data");
    init_storage();
    append_users("Alice", "Archer", "alice", "secret");
    set_value_table("Users", "Username", std::string("alice"), "Balance", 10.0);
    append_items();
    set_value_table("Items", "ID", std::int64_t{1}, "Name", std::string("Cola"));
    set_value_table("Items", "ID", std::int64_t{1}, "Stock", std::int64_t{20});
    set_value_table("Items", "ID", std::int64_t{1}, "Price", 1.5);
    set_value_table("Items", "ID", std::int64_t{1}, "Profit", 0.4);
    buy_two_cola(guest);
}

// Alice's stored balance, or nothing when her account is gone, so that a deleted user is not
// mistaken for one with a balance of 0.
std::optional<double> balance() {
    if (!get_exists_table("Users", "Username", std::string("alice"))) {
        return std::nullopt;
    }
    return value_amount(get_value_table("Users", "Username", std::string("alice"), "Balance"));
}

// Finds the item by its name, so it gives nothing once no item is called Cola. The tests that
// rename items use stock_of, which goes by ID.
std::optional<std::int64_t> stock() {
    if (!get_exists_table("Items", "Name", std::string("Cola"))) {
        return std::nullopt;
    }
    return value_whole_number(get_value_table("Items", "Name", std::string("Cola"), "Stock"));
}

// The texts of Alice's waiting notifications, in the order they are read. The text is the fourth
// column.
std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const Row& row : get_notifications("alice")) {
        texts.push_back(value_text(row[3]));
    }
    return texts;
}

// The refund's own row: the purchase's user, the negated total and profit, the balance and stock it moved.
void expect_refund_row(ui::Window&) {
    // The table is read oldest first, so the refund just written is the last row.
    const Row refund = get_data_table("History").back();
    // The comparison starts at the fourth column and so leaves out the row's ID. The total is -(2
    // x 1.50) = -3.0 and the profit -(2 x 0.40) = -0.8, followed from the total by the balance 7
    // to 10 and the stock 18 to 20. Whole numbers must be spelled as 64-bit integers to match the
    // stored kind of value.
    EXPECT_EQ(Row(refund.begin() + 3, refund.end()),
              (Row{std::string("Alice Archer (alice)"), std::string("Admin"), std::string("Refund"),
                   std::string("Refund of purchase 1: 2 x \"Cola\" for $1.50 each"), -3.0, 7.0, 10.0,
                   std::int64_t{18}, std::int64_t{20}, -0.8}));
    // Its journal entry, written with it.
    const Rows journal = get_data_journal();
    // The size is asserted, not just expected, because front() below needs an entry. One entry
    // also shows that neither the set-up nor the purchase wrote to the journal.
    ASSERT_EQ(journal.size(), 1U);
    EXPECT_EQ(
        Row(journal.front().begin() + 3, journal.front().end()),
        (Row{std::string("Admin"), std::string("Purchase Refunded"), std::string("Alice Archer (alice)"),
             Value{}, std::string("Refund of purchase 1: 2 x \"Cola\" for $1.50 each, $3.00 refunded")}));
}

}  // namespace

TEST(HistoryRefund, EachCaseEndsWithTheRightBalanceStockAndProfit) {
    // One case: what happens before the window opens, the keys and clicks in it, and the books
    // afterwards. The defaults fit a refund that went through: the purchase and the refund make
    // two history rows, and their profits 0.8 and -0.8 add up to 0. A refused or cancelled case
    // therefore has to state its profit of 0.8, and one history row unless it adds another itself.
    // The fields are named in the table, so they must stay in this order.
    struct Case {
        std::string what;
        bool guest = false;
        std::function<void()> before{};
        std::vector<Step> script;
        std::optional<double> balance;
        std::optional<std::int64_t> stock;
        double profit = 0;
        std::vector<std::string> told{};
        std::size_t history_rows = 2;
    };
    const Step refunded = expect_popup("Purchase Refunded", "The purchase has been refunded.");
    // A refusal comes up at once in place of the question, and one Return closes it.
    const auto refusal = [](const std::string& title, const std::string& text) {
        return std::vector<Step>{press(Qt::Key_R), expect_popup(title, text), press(Qt::Key_Return)};
    };
    // Joins two scripts. The first is taken by value, so the caller's steps are left as they were.
    const auto with = [](std::vector<Step> first, const std::vector<Step>& then) {
        first.insert(first.end(), then.begin(), then.end());
        return first;
    };
    // The window shows the newest entry at the top, the other way round from get_data_table. Row 0
    // is the purchase while that is the sole entry, but it is the event in the cases that append
    // one.
    const Step first_row = click_row(table, 0, Qt::NoModifier);
    const std::string user_gone =
        "The user of this purchase no longer exists, so the money cannot be refunded.";
    const std::string once = "This purchase has already been refunded.";
    // The stock is missing where the item was deleted and the balance where the user was. Where a
    // payment is already waiting, the two messages are replaced by a single one that gives the
    // resulting balance.
    for (const Case& c : std::vector<Case>{
             {.what = "a user, by the key",
              .script = {first_row, press(Qt::Key_R), expect_popup("Confirm Refund", alice_refund_asked),
                         press(Qt::Key_Return), refunded, check("the refund's row", expect_refund_row),
                         press(Qt::Key_Return)},
              .balance = 10.0,
              .stock = 20,
              .told = {"$3.00 has been refunded to your balance for a purchase."}},
             {.what = "a user, cancelled",
             .script = {first_row, click(keys::history::refund_purchase),
                        expect_popup("Confirm Refund", alice_refund_asked), press(Qt::Key_Escape)},
             .balance = 7.0,
             .stock = 18,
             .profit = 0.8,
             .history_rows = 1},
             // A payment waiting already: both merge into the balance as it now stands.
             {.what = "a user with a payment told",
             .before = [] { append_notifications("alice", 1, 5.0); },
             .script = {first_row, click(keys::history::refund_purchase),
                        expect_popup("Confirm Refund", alice_refund_asked), press(Qt::Key_Return), refunded,
                        press(Qt::Key_Return)},
             .balance = 10.0,
             .stock = 20,
             .told = {"Your balance has been set to $10.00."}},
             {.what = "a guest",
             .guest = true,
             .script = {first_row, click(keys::history::refund_purchase),
                        expect_popup("Confirm Refund",
                                     "Refund 2 x \"Cola\" for $1.50 each to the guest? The "
                                     "$3.00 is handed back in cash, stock 18 → 20."),
                        press(Qt::Key_Return), refunded, press(Qt::Key_Return)},
             .balance = 10.0,
             .stock = 20},
             {.what = "the item deleted",
             .before = [] { delete_entry_table("Items", "Name", std::string("Cola")); },
             .script = {first_row, press(Qt::Key_R),
                        expect_popup(
                            "Confirm Refund",
                            "Refund 2 x \"Cola\" for $1.50 each to Alice Archer (alice)? Balance $7.00 "
                            "→ $10.00. The item no longer exists, so no stock is put back."),
                        press(Qt::Key_Return), refunded, press(Qt::Key_Return)},
             .balance = 10.0,
             .stock = std::nullopt,
             .told = {"$3.00 has been refunded to your balance for a purchase."}},
             {.what = "the user deleted",
             .before = [] { delete_entry_table("Users", "Username", std::string("alice")); },
             .script = with({first_row}, refusal("User Deleted", user_gone)),
             .balance = std::nullopt,
             .stock = 18,
             .profit = 0.8,
             .history_rows = 1},
             // Refunded, and the refund's row deleted since: the purchase stays refunded.
             {.what = "twice",
             .before =
                  [] {
                      // The refund is made directly, without the window. If the plan came back as
                      // a refusal, std::get would throw, so the case cannot go on with a purchase
                      // that was not refunded.
                      refund_purchase(
                          std::get<RefundPlan>(plan_refund({get_data_table("History").front()[0]})));
                      // The last row is the refund just written. Without it the history is back to
                      // one row and a profit of 0.8, while the balance of 10 and the stock of 20
                      // stay refunded.
                      delete_entry_table("History", "ID", get_data_table("History").back()[0]);
                  },
             .script = with({first_row}, refusal("Already Refunded", once)),
             .balance = 10.0,
             .stock = 20,
             .profit = 0.8,  // Stats reads the rows History still holds
              .told = {"$3.00 has been refunded to your balance for a purchase."},
             .history_rows = 1},
             // Balance and total written into the database by hand: their sum is past any amount.
             {.what = "a refund too large for the balance",
             .before =
                  [] {
                      // Each amount fits a double, but 1e308 + 1e308 is past the largest one,
                      // about 1.8e308, and would be stored as infinity. The refusal must leave the
                      // balance at 1e308.
                      set_value_table("Users", "Username", std::string("alice"), "Balance", 1e308);
                      set_value_table("History", "ID", get_data_table("History").front()[0], "Total", 1e308);
                  },
             .script = with(
                 {first_row},
                 refusal("Refund Too Large", "The refund is too large to be added to the user's balance.")),
             .balance = 1e308,
             .stock = 18,
             .profit = 0.8,
             .history_rows = 1},
             {.what = "not a purchase",
             .before = [] { append_history({.mode = "Admin", .action = "Event", .description = "Spilt"}); },
             .script = with({first_row}, refusal("Not a Purchase", "Only a purchase can be refunded.")),
             .balance = 7.0,
             .stock = 18,
             .profit = 0.8},
             {.what = "nothing highlighted",
             .script = refusal("Missing Selection", "A purchase must be selected to refund."),
             .balance = 7.0,
             .stock = 18,
             .profit = 0.8,
             .history_rows = 1},
             {.what = "more than one row",
             .before = [] { append_history({.mode = "Admin", .action = "Event", .description = "Spilt"}); },
             .script = with({first_row, click_row(table, 1, Qt::ControlModifier)},
                            refusal("Too Many Rows", "Only one purchase can be refunded at a time.")),
             .balance = 7.0,
             .stock = 18,
             .profit = 0.8},
         }) {
        SCOPED_TRACE(c.what);
        prepare_shop(c.guest);
        // Cases without a set-up of their own leave this empty, and calling an empty std::function
        // throws. It runs after prepare_shop because it changes the purchase, user or item made
        // there.
        if (c.before) {
            c.before();
        }
        std::vector<Step> script = c.script;
        // Each script ends by checking that the popup has closed and the History window is still
        // there, and then leaves it with Escape, which leads back to the admin state.
        script.push_back(expect_title(ui::main_title("History")));
        script.push_back(press(Qt::Key_Escape));
        EXPECT_EQ(run_script(window_history, script), WindowState::admin);
        // What follows is read from the database once the window has closed, so it checks what was
        // stored and not what was shown. A missing balance or stock equals nothing but a missing
        // one.
        EXPECT_EQ(balance(), c.balance);
        EXPECT_EQ(stock(), c.stock);
        // The profit is compared exactly. That holds because the refund's profit is the purchase's
        // with its sign turned, and the two cancel to 0 without rounding.
        EXPECT_EQ(get_stat_profit(), c.profit);
        EXPECT_EQ(messages(), c.told);
        EXPECT_EQ(get_data_table("History").size(), c.history_rows);
    }
}

namespace {

// The item must exist, so a case lists stocks just for the IDs that are left at its end.
std::int64_t stock_of(std::int64_t identifier) {
    return value_whole_number(get_value_table("Items", "ID", identifier, "Stock"));
}

// Unlike the plain writes in prepare_shop, this leaves a journal entry. A purchase without a
// record of its parties can be judged by such entries alone.
void rename_item(std::int64_t identifier, const std::string& name) {
    set_value_journaled(journal_admin, "Items", identifier, "Name", name);
}

// Cola becomes "Cola Old" and Chips takes the name "Cola", as the Items window saves names.
void swap_names() {
    // Cola gives up its name first, so at no point do two items share it.
    rename_item(1, "Cola Old");
    rename_item(2, "Cola");
}

// As the Users window deletes and the Register window registers: journaled in the same transaction.
void register_alice_again() {
    // The new account has the old username but another last name and a balance of 0, so a refund
    // that went by the username would show up as money on it. The ASSERT leaves this helper alone,
    // not the test that called it.
    delete_entry_journaled(journal_admin, "Users", std::string("alice"));
    ASSERT_TRUE(std::holds_alternative<UserRegistered>(register_user(
        {.name_first = "Alice", .name_last = "Abbot", .username = "alice", .password = "other"})));
}

// The purchase as a program from before wrote it: no record of its parties, written a while ago.
void forget_parties_of_purchase() {
    Connection connection;
    // Without this row nothing ties the purchase to an item or user but the names in its history
    // row.
    connection.execute(R"sql(DELETE FROM Purchases)sql");
    // The purchase is moved into the past so that whatever a case journals afterwards, at the
    // present time, clearly comes later. One case also writes an entry dated the day before it.
    connection.execute(R"sql(UPDATE History SET "Date" = '2020-01-02', "Time" = '10:00:00')sql");
}

}  // namespace

// Alice bought two Cola (ID 1) with Chips (ID 2) beside them; what was renamed, renumbered, deleted or
// registered again since must not send the money or the stock anywhere else.
TEST(HistoryRefund, GoesToThePurchasesOwnUserAndItem) {
    // One case: what changed after the purchase, the popup that answers the refund key, and the
    // books at the end. A title of Confirm Refund also tells the loop that the refund goes
    // through.
    struct Case {
        std::string what;
        std::function<void()> since;
        std::string popup_title;
        std::string popup_text;
        std::optional<double> balance;                              // alice's after it, whoever she is now
        std::vector<std::pair<std::int64_t, std::int64_t>> stocks;  // item ID and its stock after it
        bool guest = false;
    };
    // Left open at the end, since each case adds its own words on the stock: the plain figures if
    // the item kept its name, the present name if it was renamed, or that it no longer exists.
    const std::string asked =
        "Refund 2 x \"Cola\" for $1.50 each to Alice Archer (alice)? Balance $7.00 → $10.00";
    // Differs from the text for a deleted user: here the purchase has no record of its parties, so
    // it cannot be known whether today's alice is the one who bought.
    const std::string cannot_tell_user =
        "The user of this purchase can no longer be told apart, so the money cannot be refunded.";
    const std::string cannot_tell_item =
        "The item of this purchase can no longer be told apart, so the purchase cannot be refunded.";
    // In the first five cases the purchase has a record of its user and item, and the refund
    // follows that record through renames and new IDs. In the five from before the record is gone,
    // and a later change that leaves the user or item in doubt is refused with both stocks as they
    // were, 18 and 30.
    for (const Case& c : std::vector<Case>{
             {.what = "the two items' names swapped",
              .since = swap_names,
              .popup_title = "Confirm Refund",
              .popup_text = asked + ", stock of \"Cola Old\" 18 → 20.",
              .balance = 10.0,
              .stocks = {{1, 20}, {2, 30}}},
             {.what = "a guest's, the names swapped",
             .since = swap_names,
             .popup_title = "Confirm Refund",
             .popup_text =
                  "Refund 2 x \"Cola\" for $1.50 each to the guest? The $3.00 is handed back in cash, "
                  "stock of \"Cola Old\" 18 → 20.",
             .balance = 10.0,
             .stocks = {{1, 20}, {2, 30}},
             .guest = true},
             {.what = "the item's ID changed, its old ID given to the other",
             .since =
                  [] {
                      // Cola moves to ID 5 first, which frees ID 1 for Chips. The two units must
                      // follow Cola to ID 5, giving 20 there, while Chips keeps its 30 under the
                      // purchase's old ID.
                      set_value_journaled(journal_admin, "Items", std::int64_t{1}, "ID", std::int64_t{5});
                      set_value_journaled(journal_admin, "Items", std::int64_t{2}, "ID", std::int64_t{1});
                  },
             .popup_title = "Confirm Refund",
             .popup_text = asked + ", stock 18 → 20.",
             .balance = 10.0,
             .stocks = {{5, 20}, {1, 30}}},
             {.what = "the item deleted, its ID and name given to a new one",
             .since =
                  [] {
                      delete_entry_journaled(journal_admin, "Items", std::int64_t{1});
                      // The freed ID is handed out again, and the case depends on it: the new item
                      // then matches the purchase in both ID and name, yet is not the one that was
                      // sold. Its stock has to stay 0.
                      ASSERT_EQ(append_items(), 1);
                      rename_item(1, "Cola");
                  },
             .popup_title = "Confirm Refund",
             .popup_text = asked + ". The item no longer exists, so no stock is put back.",
             .balance = 10.0,
             .stocks = {{1, 0}, {2, 30}}},
             {.what = "the user deleted and the username registered again",
             .since = register_alice_again,
             .popup_title = "User Deleted",
             .popup_text = "The user of this purchase no longer exists, so the money cannot be refunded.",
             .balance = 0.0,
             .stocks = {{1, 18}, {2, 30}}},
             {.what = "from before, nothing changed since but a rename before it",
             .since =
                  [] {
                      forget_parties_of_purchase();
                      Connection connection;
                      // Dated the day before the purchase, so Cola already had its name when it
                      // was sold. A rename counts against the refund just when it comes after the
                      // purchase.
                      connection.execute(
                          R"sql(INSERT INTO Journal ("Date", "Time", "Who", "Action", "Subject",
                          "Old Value", "New Value") VALUES ('2020-01-01', '09:00:00', 'Admin', 'Name Set',
                          'New Item 1 (ID 1)', 'New Item 1', 'Cola'))sql");
                      // A change after the purchase, but to the price of the other item, so it
                      // casts no doubt on which item was sold.
                      set_value_journaled(journal_admin, "Items", std::int64_t{2}, "Price", 2.0);
                  },
             .popup_title = "Confirm Refund",
             .popup_text = asked + ", stock 18 → 20.",
             .balance = 10.0,
             .stocks = {{1, 20}, {2, 30}}},
             {.what = "from before, the names swapped since",
             .since =
                  [] {
                      // The name Cola now belongs to Chips. Going by the name would put the two
                      // units on item 2 and make it 32, so the refund is refused.
                      forget_parties_of_purchase();
                      swap_names();
                  },
             .popup_title = "Item Unclear",
             .popup_text = cannot_tell_item,
             .balance = 7.0,
             .stocks = {{1, 18}, {2, 30}}},
             {.what = "from before, the item renamed away since",
             .since =
                  [] {
                      // No item is called Cola any more, which looks like a deletion, but the
                      // journal tells of a rename. The refund must not claim that the item no
                      // longer exists.
                      forget_parties_of_purchase();
                      rename_item(1, "Cola Old");
                  },
             .popup_title = "Item Unclear",
             .popup_text = cannot_tell_item,
             .balance = 7.0,
             .stocks = {{1, 18}, {2, 30}}},
             {.what = "from before, the user registered again since",
             .since =
                  [] {
                      // The same change as in the case with a record, but here the answer is that
                      // the user is unclear, not deleted. The balance of 0 is the new account's.
                      forget_parties_of_purchase();
                      register_alice_again();
                  },
             .popup_title = "User Unclear",
             .popup_text = cannot_tell_user,
             .balance = 0.0,
             .stocks = {{1, 18}, {2, 30}}},
             {.what = "from before, the item deleted since",
             .since =
                  [] {
                      // A journaled deletion is a clear answer, unlike a rename: the money goes
                      // back and no stock is moved. Item 1 has no row left, so the case lists item
                      // 2 alone.
                      forget_parties_of_purchase();
                      delete_entry_journaled(journal_admin, "Items", std::int64_t{1});
                  },
             .popup_title = "Confirm Refund",
             .popup_text = asked + ". The item no longer exists, so no stock is put back.",
             .balance = 10.0,
             .stocks = {{2, 30}}},
         }) {
        SCOPED_TRACE(c.what);
        prepare_shop(c.guest);
        // Adds the second item, ID 2. Its name and stock are set by plain writes, so the journal
        // holds nothing but what the case itself does next.
        append_items();
        set_value_table("Items", "ID", std::int64_t{2}, "Name", std::string("Chips"));
        set_value_table("Items", "ID", std::int64_t{2}, "Stock", std::int64_t{30});
        c.since();
        // Whether a refund is expected follows from the popup's title. It decides both the extra
        // steps below and whether a record of the refund must exist at the end.
        const bool asks = c.popup_title == "Confirm Refund";
        std::vector<Step> script{click_row(table, 0, Qt::NoModifier), press(Qt::Key_R),
                                 expect_popup(c.popup_title, c.popup_text), press(Qt::Key_Return)};
        // The Return in the script so far confirms a question or closes a refusal. After a
        // question a second popup reports the refund and needs a Return of its own.
        if (asks) {
            script.push_back(expect_popup("Purchase Refunded", "The purchase has been refunded."));
            script.push_back(press(Qt::Key_Return));
        }
        script.push_back(expect_title(ui::main_title("History")));
        script.push_back(press(Qt::Key_Escape));
        EXPECT_EQ(run_script(window_history, script), WindowState::admin);
        EXPECT_EQ(balance(), c.balance);
        for (const auto& [identifier, expected] : c.stocks) {
            EXPECT_EQ(stock_of(identifier), expected) << "item " << identifier;
        }
        // The record of a refund must be there after one that went through and missing after a
        // refusal, so a refused purchase is not marked as refunded.
        EXPECT_EQ(get_exists_table("Refunds", "Purchase ID", std::int64_t{1}), asks);
    }
}

// The books change between the question and its Confirm (another counter): the refund decides again as it
// writes, and what no longer matches the question is refused with nothing written.
TEST(HistoryRefund, WhatChangedSinceTheQuestionIsRefusedWhenConfirmed) {
    // The cases below fill this by position, so the order of the fields matters.
    struct Case {
        std::string what;
        std::function<void()> meanwhile;
        std::string title;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{
             {"refunded at another counter",
              [] {
                  // The other counter's refund is complete before this window confirms: the
                  // balance is already 10 and the history has two rows. A second refund would make
                  // them 13 and three.
                  refund_purchase(std::get<RefundPlan>(plan_refund({get_data_table("History").front()[0]})));
              },
              "Already Refunded", "This purchase has already been refunded."},
             {"the item deleted", [] { delete_entry_journaled(journal_admin, "Items", std::int64_t{1}); },
              "Refund Changed",
              "The user or item of this purchase changed meanwhile, so nothing was refunded."},
         }) {
        SCOPED_TRACE(c.what);
        prepare_shop(false);
        // Filled in while the question is open, after the change and before the confirming Return.
        // Values taken before the script would be wrong for the first case, where the other
        // counter's refund itself moves the balance from 7 to 10.
        std::optional<double> balance_before;
        std::size_t rows_before = 0;
        EXPECT_EQ(run_script(window_history,
                             {click_row(table, 0, Qt::NoModifier), press(Qt::Key_R),
                              expect_popup("Confirm Refund", alice_refund_asked),
                              act(c.what,
                                  [&](ui::Window&) {
                                      // The change comes first and the readings after it, so they
                                      // hold the state that the refused confirmation must leave
                                      // alone. The step may capture by reference because the
                                      // script ends before these variables do.
                                      c.meanwhile();
                                      balance_before = balance();
                                      rows_before = get_data_table("History").size();
                                  }),
                              press(Qt::Key_Return), expect_popup(c.title, c.text), press(Qt::Key_Return),
                              expect_title(ui::main_title("History")), press(Qt::Key_Escape)}),
                  WindowState::admin);
        // Equal to the readings means that the refusal wrote nothing: 10 and two rows after the
        // other refund, 7 and one row after the item's deletion.
        EXPECT_EQ(balance(), balance_before);
        EXPECT_EQ(get_data_table("History").size(), rows_before);
    }
}
