/*
 * Buys items in the Store by scripted key presses and then reads the database to check what was
 * stored. Each test begins with init_shop, which gives it a known stock and balance; most then run
 * a script and compare stock, balance and History rows after the window has closed. In a script,
 * Return opens the confirmation for the selected item, Up and Down change its quantity, a second
 * Return buys and a third closes the result. Steps act on whichever window the earlier ones left
 * in front, so their order matters. Other tests change stored values behind the window's back,
 * make a write fail with a trigger, or call write_store_purchase without a window.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "store_fixture.h"

using namespace ui::testing;
using namespace store_fixture;

namespace {

// What window_store returns after a guest's log-out, compared as a whole: the mode is Mode::user
// although the window was opened with Mode::guest.
const WindowResult logged_out{WindowState::welcome, std::nullopt, Mode::user};

// Cola (1, $1.50, profit $0.50, stock 10), Last One (2, $2.00, stock 1), Free Sample (3, $0.00), fillers
// to 20.
void init_shop(double balance) {
    // The storage has to be there before the user and the items can be inserted.
    init_storage();
    // The 0 spares ann the log-out question, so in her scripts one Escape ends the run. Guests are
    // still asked, as they have no user row to hold the setting.
    add_user(balance, 0);
    // Only Cola carries a profit, which the History checks multiply by the quantity. Dime costs
    // $0.10, an amount with no exact binary form, for the tests of rounding and money texts.
    std::vector<Item> items{{.id = 1, .name = "Cola", .price = 1.5, .stock = 10, .profit = 0.5},
                            {.id = 2, .name = "Last One", .price = 2.0, .stock = 1},
                            {.id = 3, .name = "Free Sample", .price = 0.0, .stock = 5},
                            {.id = 4, .name = "Dime", .price = 0.1, .stock = 10}};
    // The 16 fillers bring the table to the 20 rows that expect_reset counts; a change here must
    // be made there too.
    for (std::int64_t id = 5; id <= 20; ++id) {
        items.push_back({.id = id, .name = "Filler " + std::to_string(id)});
    }
    add_items(items);
}

// The tests take back() as the newest purchase, so they rely on the rows coming in the order they
// were written.
Rows history() {
    return get_data_table("History");
}

// History columns after the ID, date and time.
enum HistoryColumn : std::size_t {
    // Counting starts at 3, after columns 0 to 2, and each name takes the next number, up to 12
    // for profit, so the order must match the table's. The enum is unscoped so that its names
    // index a Row without a cast. A plain "mode" would be ambiguous with the key of that name in
    // store_fixture, hence mode_column.
    user = 3,
    mode_column,
    action,
    description,
    total,
    balance_old,
    balance_new,
    stock_old,
    stock_new,
    profit
};

Step expect_reset() {
    return check("the window starts over", [](ui::Window& window) {
        // The selection, search, scroll, focus and picture are checked together. The 20 rows are
        // the whole of init_shop's list, which shows that no search filters it any more, and the
        // focus on the search lets the next item be typed at once. The popup must be closed first,
        // since the step has to run on the Store itself.
        if (window.text_of(selection) != "None" || window.background_of(selection) != ui::colour_grey28 ||
            !window.text_of(search).empty() || !window.selected_rows(table).empty() ||
            window.table_row_count(table) != 20 || window.table_top_row(table) != 0 ||
            window.focused_key() != search ||
            window.picture_of(image) != ui::picture_data("preview_no_selection")) {
            throw ScriptFailure("the Store was not reset after the purchase");
        }
    });
}

}  // namespace

// Takes Last One from a stock of 1 to 0. Up and Down both stay at 1, the only quantity a stock of
// 1 allows. Once sold out, the item can still be selected; the refusal comes only when Return asks
// to buy it.
TEST(StorePurchase, RefusesWithoutSelectionAndOutOfStock) {
    init_shop(0.0);
    run_script([] { return window_store("ann", Mode::user); },
               {
                   press(Qt::Key_Return),
                   expect_popup("Missing Selection", "An item must be selected to purchase."),
                   press(Qt::Key_Return),
                   type(search, "last"),
                   expect_text(selection, " Last One "),
                   press(Qt::Key_Return),
                   expect_popup("Confirm Purchase", "Purchase x 1 \"Last One\" for $2.00?"),
                   press(Qt::Key_Up),  // a stock of 1 offers only 1
                   expect_popup("Confirm Purchase", "Purchase x 1 \"Last One\" for $2.00?"),
                   press(Qt::Key_Down),
                   expect_popup("Confirm Purchase", "Purchase x 1 \"Last One\" for $2.00?"),
                   press(Qt::Key_Return),
                   expect_popup("Purchase Complete", "You purchased 1 x \"Last One\" for $2.00."),
                   press(Qt::Key_Return),
                   check("the table shows the stock of 0",
                         [](ui::Window& window) {
                             // The purchase has cleared the search, so the full list is back and
                             // item 2 stands in row 1.
                             if (cell(window, 1, 3) != "0") {
                                 throw ScriptFailure("stock shown: " + cell(window, 1, 3));
                             }
                         }),
                   click_row(table, 1),
                   expect_text(selection, " Last One "),
                   press(Qt::Key_Return),
                   expect_popup("Insufficient Stock", "This item is currently out of stock."),
                   press(Qt::Key_Return),
                   press(Qt::Key_Escape),
               });
    EXPECT_EQ(item_value(2, "Stock"), Value{std::int64_t{0}});
    // Neither the missing selection nor the empty stock may leave a row, so the one sale is all
    // there is.
    EXPECT_EQ(history().size(), 1U);
}

TEST(StorePurchase, ThePopupsTotalIsTheMoneyTextOfTheExactProduct) {
    // 0.1 x 3 is 0.30000000000000004 in binary; the money text still reads $0.30. Thousands get commas.
    init_shop(0.0);
    // Cola is repriced before the window opens, so that two of them pass a thousand: 2 x 999.5 is
    // 1,999.00.
    set_value_table("Items", "ID", Value{std::int64_t{1}}, "Price", Value{999.5});
    run_script([] { return window_store("ann", Mode::user); },
               {
                   type(search, "dime"),
                   press(Qt::Key_Return),
                   press(Qt::Key_Up),
                   press(Qt::Key_Up),
                   expect_popup("Confirm Purchase", "Purchase x 3 \"Dime\" for $0.30?"),
                   press(Qt::Key_Escape),
                   retype_search("cola"),
                   press(Qt::Key_Return),
                   press(Qt::Key_Up),
                   expect_popup("Confirm Purchase", "Purchase x 2 \"Cola\" for $1,999.00?"),
                   press(Qt::Key_Escape),
                   press(Qt::Key_Escape),
               });
    // Both confirmations are left with Escape, and a quantity chosen but not confirmed writes
    // nothing.
    EXPECT_TRUE(history().empty());
}

// A price written into the database by hand as 1e308: the popup offers only as many as keep the total and
// the balance finite, and once not even one does, the item cannot be bought; the program goes on.
TEST(StorePurchase, AHugeStoredPriceBoundsTheQuantityAndNeverEndsTheProgram) {
    init_shop(0.0);
    // The largest double is about 1.8e308, so one item at 1e308 fits and two, at 2e308, would be
    // infinite. The limit is therefore 1 although 10 are in stock. After the sale the balance is
    // -1e308, and taking off the same again would overflow too, so even a single one is refused.
    set_value_table("Items", "ID", Value{std::int64_t{1}}, "Price", Value{1e308});
    // The expected text is built with convert_money, as written out the amount runs to more than
    // 300 digits.
    const std::string one = "Purchase x 1 \"Cola\" for " + convert_money(1e308) + "?";
    run_script(
        [] { return window_store("ann", Mode::user); },
        {
            type(search, "cola"),
            press(Qt::Key_Return),
            expect_popup("Confirm Purchase", one),
            press(Qt::Key_Up),  // two would cost more than any amount can hold
            expect_popup("Confirm Purchase", one),
            press(Qt::Key_Down),
            expect_popup("Confirm Purchase", one),
            press(Qt::Key_Return),
            expect_popup("Purchase Complete", "You purchased 1 x \"Cola\" for " + convert_money(1e308) + "."),
            press(Qt::Key_Return),
            // A balance of -1e308 cannot take another.
            type(search, "cola"),
            press(Qt::Key_Return),
            expect_popup("Price Too Large", "The price of this item is too large to be charged."),
            press(Qt::Key_Return),
            expect_text(selection, " Cola "),
            press(Qt::Key_Escape),
        });
    // Amounts are stored in whole cents, yet 1e308 x 100 would overflow to infinity. The exact
    // match shows that rounding leaves so large a balance as it is.
    EXPECT_EQ(user_value("Balance"), Value{-1e308});
    // One was sold and the refused second purchase took none: 10 - 1 is 9.
    EXPECT_EQ(item_value(1, "Stock"), Value{std::int64_t{9}});
    EXPECT_EQ(history().size(), 1U);
}

// An admin pays like a user; only the logged mode and the window that follows differ. The balance
// may go below zero: $2.00 less 3 x $1.50 is -$2.50, shown in red.
TEST(StorePurchase, ChargesTheUsersBalanceAndLogsTheMode) {
    for (const Mode mode : {Mode::user, Mode::admin}) {
        SCOPED_TRACE(mode == Mode::admin ? "admin" : "user");
        init_shop(2.0);
        // The sounds expected before the result is closed follow the keys: a tick for each of
        // Return, Up, Up and Return, a pop for each of the two popups, and one chaching for the
        // completed sale.
        const WindowResult result =
            run_script([&mode] { return window_store("ann", mode); },
                       {
                           type(search, "cola"),
                           expect_text(selection, " Cola "),
                           expect_sounds({"pop", "click"}),
                           press(Qt::Key_Return),
                           press(Qt::Key_Up),
                           press(Qt::Key_Up),
                           expect_popup("Confirm Purchase", "Purchase x 3 \"Cola\" for $4.50?"),
                           press(Qt::Key_Return),
                           expect_popup("Purchase Complete", "You purchased 3 x \"Cola\" for $4.50."),
                           expect_sounds({"tick", "pop", "tick", "tick", "tick", "pop", "chaching"}),
                           press(Qt::Key_Return),
                           expect_text(money, "-$2.50"),
                           expect_colour(money, ui::colour_red),
                           expect_reset(),
                           expect_sounds({"tick"}),  // the selection goes without "scrape"
                           press(Qt::Key_Escape),
                       });
        // The same Escape leads an admin to the users window and a user to the welcome window.
        EXPECT_EQ(result.state, mode == Mode::admin ? WindowState::users : WindowState::welcome);
        EXPECT_EQ(user_value("Balance"), Value{-2.5});
        EXPECT_EQ(item_value(1, "Stock"), Value{std::int64_t{7}});
        const Rows rows = history();
        // ASSERT ends the test here if there is no row, since front() on an empty list is
        // undefined.
        ASSERT_EQ(rows.size(), 1U);
        const Row& row = rows.front();
        EXPECT_EQ(row[user], Value{std::string("Ann Lee (ann)")});
        EXPECT_EQ(row[mode_column], Value{std::string(mode == Mode::admin ? "Admin" : "User")});
        EXPECT_EQ(row[action], Value{std::string("Purchase")});
        // The description gives the price of one item, while the total column holds the product.
        EXPECT_EQ(row[description], Value{std::string("3 x \"Cola\" for $1.50 each")});
        EXPECT_EQ(row[total], Value{4.5});
        EXPECT_EQ(row[balance_old], Value{2.0});
        EXPECT_EQ(row[balance_new], Value{-2.5});
        EXPECT_EQ(row[stock_old], Value{std::int64_t{10}});
        EXPECT_EQ(row[stock_new], Value{std::int64_t{7}});
        // The profit is that of the whole purchase: 3 x $0.50.
        EXPECT_EQ(row[profit], Value{1.5});
        // Clears away this pass's files so that init_shop starts the next one afresh; each pass
        // expects exactly one History row.
        std::filesystem::remove_all("Data");
    }
}

TEST(StorePurchase, AmountsAreStoredInWholeCents) {
    // $1.20 spent on $0.40 and $0.80 (with a profit of a third of a cent each) is exactly nothing left.
    init_shop(1.2);
    // Prices chosen to expose binary rounding: 1.2 - 0.4 gives 0.7999999999999999 in doubles, and
    // taking 0.8 from that leaves a tiny negative amount. With each result rounded to cents, the
    // balances are 0.8 and then 0, so the money text reads $0.00 in grey and not in red.
    set_value_table("Items", "ID", Value{std::int64_t{4}}, "Price", Value{0.4});
    set_value_table("Items", "ID", Value{std::int64_t{4}}, "Profit", Value{0.1 / 3});
    set_value_table("Items", "ID", Value{std::int64_t{2}}, "Price", Value{0.8});
    run_script([] { return window_store("ann", Mode::user); },
               {
                   type(search, "dime"),
                   press(Qt::Key_Return),
                   press(Qt::Key_Return),
                   expect_popup("Purchase Complete", "You purchased 1 x \"Dime\" for $0.40."),
                   press(Qt::Key_Return),
                   type(search, "last"),
                   press(Qt::Key_Return),
                   press(Qt::Key_Return),
                   expect_popup("Purchase Complete", "You purchased 1 x \"Last One\" for $0.80."),
                   press(Qt::Key_Return),
                   expect_text(money, "$0.00"),
                   expect_colour(money, ui::colour_grey28),
                   press(Qt::Key_Escape),
               });
    EXPECT_EQ(user_value("Balance"), Value{0.0});
    const Rows rows = history();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0][balance_new], Value{0.8});
    // The stored profit of 0.1 / 3 is about 0.0333, which rounds to three cents.
    EXPECT_EQ(rows[0][profit], Value{0.03});
    // The second purchase starts from the rounded balance that the first one stored, with no
    // remainder carried along.
    EXPECT_EQ(rows[1][balance_old], Value{0.8});
    EXPECT_EQ(rows[1][balance_new], Value{0.0});
}

TEST(StorePurchase, AFailedWriteLeavesThePurchaseAbsentAsAWhole) {
    init_shop(2.0);
    // The History row is written last; its failure (a trigger stands in for a full disk) must take the
    // stock and the balance written before it along.
    {
        // The block closes this connection before the Store opens. The trigger is part of the
        // database, not of the connection, so it also stops the insert that the window makes.
        Connection connection;
        connection.execute(
            "CREATE TRIGGER refuse BEFORE INSERT ON History BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    // The second Return confirms the purchase and sets off the failing insert. The DatabaseError
    // leaves through run_script, so the script needs no steps after it.
    EXPECT_THROW(run_script([] { return window_store("ann", Mode::user); },
                            {
                                type(search, "cola"),
                                press(Qt::Key_Return),
                                press(Qt::Key_Return),
                            }),
                 DatabaseError);
    EXPECT_EQ(user_value("Balance"), Value{2.0});
    EXPECT_EQ(item_value(1, "Stock"), Value{std::int64_t{10}});
    EXPECT_TRUE(history().empty());
}

// Whose purchase it was and of which item goes with each purchase, by username and item ID, so that a
// refund finds them whatever is renamed later; it is written in the purchase's transaction.
TEST(StorePurchase, RecordsTheBuyerAndTheItemOfEachPurchaseWithIt) {
    init_shop(5.0);
    // Reads the items again at each call, so each purchase is given the stock left by the one
    // before. The row is returned by value because the list it comes from ends with the lambda.
    // Item 1 must exist, which init_shop sees to.
    const auto cola = [] {
        const Rows items = get_data_items_store().to_rows();
        return *std::find_if(items.begin(), items.end(),
                             [](const Row& item) { return item[item_id] == Value{std::int64_t{1}}; });
    };
    for (const Mode mode : {Mode::user, Mode::admin, Mode::guest}) {
        SCOPED_TRACE(static_cast<int>(mode));
        StoreState state;
        state.mode = mode;
        // A guest leaves the username at its default, and the comparison below expects just that
        // back from the record.
        if (mode != Mode::guest) {
            state.username = "ann";
            state.name_first = "Ann";
            state.name_last = "Lee";
            // The balance is read again for each buyer, since each purchase lowers it: the user
            // starts from $5.00, the admin from $3.50.
            state.money = value_amount(user_value("Balance"));
        }
        write_store_purchase(state, cola(), 1);
        // Column 0 is the ID of the History row just written, and the buyer and item are looked up
        // by it.
        const std::int64_t purchase = value_whole_number(history().back()[0]);
        EXPECT_EQ(get_purchase_parties(purchase),
                  (PurchaseParties{.username = state.username, .item_identifier = 1}));
    }

    {
        Connection connection;
        // This time the Purchases row is refused, so the History row, the stock and the balance
        // must all be undone with it.
        connection.execute(
            "CREATE TRIGGER refuse BEFORE INSERT ON Purchases BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    StoreState state;
    state.username = "ann";
    state.mode = Mode::user;
    // Matches what is stored by now: $5.00 less the user's and the admin's $1.50 each. The guest's
    // purchase charged no balance.
    state.money = 2.0;
    EXPECT_THROW(write_store_purchase(state, cola(), 1), DatabaseError);
    // The three purchases of the loop remain and the fourth left nothing: three rows, and a stock
    // of 10 - 3, which is 7.
    EXPECT_EQ(history().size(), 3U);
    EXPECT_EQ(item_value(1, "Stock"), Value{std::int64_t{7}});
    EXPECT_EQ(user_value("Balance"), Value{2.0}) << "$5.00 less two purchases";
}

TEST(StorePurchase, GuestOwesUntilTheDepositIsConfirmed) {
    init_shop(0.0);
    set_value_table("Items", "ID", Value{std::int64_t{1}}, "Price", Value{1.25});
    // Once a popup is in front, the steps are handed the popup, not the Store. The first step
    // therefore keeps the Store's address for the check made while the log-out message is open; it
    // is used only inside this run.
    ui::Window* store = nullptr;
    Script script{
        act("remember the Store window", [&store](ui::Window& window) { store = &window; }),
        type(search, "cola"),
        press(Qt::Key_Return),
    };
    // Of the nine presses the first goes from 1 to 10, the whole stock, and the other eight go
    // from 10 down to 2.
    for (int press_count = 0; press_count < 9; ++press_count) {
        script.push_back(press(Qt::Key_Down));  // Down from 1 wraps to 10, then goes down to 2
    }
    // For a guest the money field shows what is owed, so $2.50 stands there in red without a minus
    // sign. Escape on the deposit question returns to the Store with the debt kept, closing the
    // window asks again, and only Return settles it and leads on to the log-out message.
    script.insert(
        script.end(),
        {
            expect_popup("Confirm Purchase", "Purchase x 2 \"Cola\" for $2.50?"), press(Qt::Key_Return),
            expect_popup("Purchase Complete", "You purchased 2 x \"Cola\" for $2.50."), press(Qt::Key_Return),
            expect_text(money, "$2.50"), expect_colour(money, ui::colour_red), press(Qt::Key_Escape),
            expect_popup("Confirm Deposit", "I have deposited $2.50 to the vendor."),
            press(Qt::Key_Escape),  // the guest stays, still owing
            expect_title(store_title()), expect_text(money, "$2.50"), close_window(),
            expect_popup("Confirm Deposit", "I have deposited $2.50 to the vendor."), press(Qt::Key_Return),
            expect_popup("Confirm Log Out", "You will now be logged out."),
            check("the amount due is settled before the guest leaves",
                  [&store](ui::Window&) {
                      // Reads the Store through the kept pointer, because the window handed to
                      // this step is the log-out popup.
                      if (store->text_of(money) != "$0.00" ||
                          store->background_of(money) != ui::colour_grey28) {
                          throw ScriptFailure("the Store still shows " + store->text_of(money));
                      }
                  }),
            close_window(),  // however the popup closes, the guest is logged out
        });
    const WindowResult result = run_script([] { return window_store(std::nullopt, Mode::guest); }, script);
    EXPECT_EQ(result, logged_out);
    EXPECT_EQ(item_value(1, "Stock"), Value{std::int64_t{8}});
    const Rows rows = history();
    ASSERT_EQ(rows.size(), 1U);
    // A guest has neither a user nor a balance, so these columns hold an empty Value instead of a
    // name or a zero.
    EXPECT_EQ(rows[0][user], Value{});
    EXPECT_EQ(rows[0][mode_column], Value{std::string("Guest")});
    EXPECT_EQ(rows[0][description], Value{std::string("2 x \"Cola\" for $1.25 each")});
    EXPECT_EQ(rows[0][total], Value{2.5});
    EXPECT_EQ(rows[0][balance_old], Value{});
    EXPECT_EQ(rows[0][balance_new], Value{});
    EXPECT_EQ(rows[0][stock_old], Value{std::int64_t{10}});
    EXPECT_EQ(rows[0][stock_new], Value{std::int64_t{8}});
    // Only the price was changed, so the profit is still $0.50 each, $1.00 for two.
    EXPECT_EQ(rows[0][profit], Value{1.0});
}

// The deposit question depends on the amount owed, not on having bought something: a Free Sample
// at $0.00 leaves nothing to deposit.
TEST(StorePurchase, GuestWhoOwesNothingIsAskedTheOrdinaryQuestion) {
    init_shop(0.0);
    const WindowResult result =
        run_script([] { return window_store(std::nullopt, Mode::guest); },
                   {
                       type(search, "free"),
                       press(Qt::Key_Return),
                       press(Qt::Key_Return),
                       expect_popup("Purchase Complete", "You purchased 1 x \"Free Sample\" for $0.00."),
                       press(Qt::Key_Return),
                       expect_text(money, "$0.00"),
                       expect_colour(money, ui::colour_grey28),
                       press(Qt::Key_Escape),
                       expect_popup("Confirm Log Out", "Are you sure you want to log out?"),
                       press(Qt::Key_Return),
                   });
    EXPECT_EQ(result, logged_out);
}

// The popup is closed by its window instead of Escape, with the quantity already at 2. Where a
// completed purchase resets the Store, a cancelled one leaves the search and the selected row as
// they were, ready for another try.
TEST(StorePurchase, CancellingWritesNothingAndKeepsTheSelection) {
    init_shop(2.0);
    run_script([] { return window_store("ann", Mode::user); }, {
                                                                   type(search, "cola"),
                                                                   press(Qt::Key_Return),
                                                                   press(Qt::Key_Up),
                                                                   close_window(),
                                                                   expect_text(selection, " Cola "),
                                                                   expect_colour(selection, ui::colour_green),
                                                                   expect_selected(0),
                                                                   expect_text(search, "cola"),
                                                                   expect_text(money, "$2.00"),
                                                                   press(Qt::Key_Escape),
                                                               });
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(item_value(1, "Stock"), Value{std::int64_t{10}});
    EXPECT_EQ(user_value("Balance"), Value{2.0});
}

// What the Store listed may be stale when the books changed meanwhile (another writer): the purchase takes
// the stock only where the stored stock still holds it, and charges the stored balance, never the one the
// window read.
TEST(StorePurchase, WritesRelativeToWhatIsStoredNotWhatWasListed) {
    init_shop(5.0);
    run_script(
        [] { return window_store("ann", Mode::user); },
        {
            type(search, "last"),
            expect_text(selection, " Last One "),
            act("another counter sells the last one and pays in $3.00",
                [](ui::Window&) {
                    // The window is not told of this change: there is no mark_outside_change here,
                    // so it still lists a stock of 1 and opens the confirmation. Only the write
                    // itself finds the stock gone, and after the refusal the Store starts over as
                    // it does after a sale.
                    set_value_table("Items", "ID", Value{std::int64_t{2}}, "Stock", Value{std::int64_t{0}});
                    // Raises the stored balance to $8.00 while the window still holds the $5.00 it
                    // read on opening.
                    set_value_table("Users", "Username", Value{std::string("ann")}, "Balance", Value{8.0});
                }),
            press(Qt::Key_Return),
            expect_popup("Confirm Purchase", "Purchase x 1 \"Last One\" for $2.00?"),
            press(Qt::Key_Return),
            expect_popup("Insufficient Stock", "This item is currently out of stock."),
            press(Qt::Key_Return),
            expect_reset(),
            type(search, "cola"),
            expect_text(selection, " Cola "),
            press(Qt::Key_Return),
            press(Qt::Key_Return),
            expect_popup("Purchase Complete", "You purchased 1 x \"Cola\" for $1.50."),
            press(Qt::Key_Return),
            expect_text(money, "$6.50"),
            press(Qt::Key_Escape),
        });
    EXPECT_EQ(item_value(2, "Stock"), Value{std::int64_t{0}});
    // Charging the balance the window had read would have given $3.50 and lost the $3.00 paid in.
    EXPECT_EQ(user_value("Balance"), Value{6.5}) << "$8.00 stored, less $1.50";
    const Rows rows = history();
    ASSERT_EQ(rows.size(), 1U) << "the refused purchase wrote nothing";
    // The log, too, takes its old balance from the database, so it reads 8.0 and not 5.0.
    EXPECT_EQ(rows.back()[balance_old], Value{8.0});
    EXPECT_EQ(rows.back()[balance_new], Value{6.5});
}
