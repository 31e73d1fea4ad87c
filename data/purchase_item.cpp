/*
 * Sells a quantity of one item under one transaction: takes the stock, charges the buyer unless it
 * is a guest, appends the records and commits. Control runs from purchase_item through
 * retry_conflicts into purchase_once, which may run several times for one purchase. A request
 * text, stored beside the ID of the History row it led to, ties those attempts together, so a
 * repeat can return the earlier result instead of selling twice. Refusals return before the
 * commit, so stock already taken is given back.
 */
#include <sodium.h>

#include <array>
#include <cmath>
#include <string>

#include "data/database.h"
#include "data/operations.h"
#include "data/password_hash.h"
#include "data/refund_rules.h"

namespace {

struct StoredUser {
    std::string name;  // "First Last (username)", as History names a user
    double balance = 0;
};

std::optional<StoredUser> read_user(Connection& connection, const std::string& username) {
    // On the server the buyer's row is locked here, before the item's: every operation that locks both
    // takes them in this order, so two of them never wait for each other.
    Statement user = connection.prepare(
        books_form() == BooksForm::server
            ? R"sql(SELECT "First Name", "Last Name", "Balance" FROM Users WHERE "Username" = ?1 FOR UPDATE)sql"
            : R"sql(SELECT "First Name", "Last Name", "Balance" FROM Users WHERE "Username" = ?1)sql");
    user.bind(1, username);
    if (!user.step()) {
        return std::nullopt;
    }
    // The username in parentheses at the end is what read_history_username later takes out again,
    // so the two must keep to one format.
    return StoredUser{
        .name = value_text(user.column(0)) + " " + value_text(user.column(1)) + " (" + username + ")",
        .balance = value_amount(user.column(2))};
}

// Asked only after the stock update matched no row, to tell a missing item from one with too
// little stock.
bool item_exists(Connection& connection, std::int64_t identifier) {
    Statement item = connection.prepare(R"sql(SELECT 1 FROM Items WHERE "ID" = ?1)sql");
    item.bind(1, identifier);
    return item.step();
}

const char* history_mode(Buyer buyer) {
    switch (buyer) {
        case Buyer::admin:
            return "Admin";
        case Buyer::guest:
            return "Guest";
        case Buyer::user:
            break;
    }
    return "User";
}

std::string make_request() {
    init_sodium();
    // 16 random bytes become 32 hexadecimal digits. The buffer has a 33rd place for the zero that
    // sodium_bin2hex writes at the end, and the returned string leaves it out.
    std::array<unsigned char, 16> random{};
    randombytes_buf(random.data(), random.size());
    std::array<char, 33> hex{};
    sodium_bin2hex(hex.data(), hex.size(), random.data(), random.size());
    return std::string(hex.data(), random.size() * 2);
}

// What the purchase booked under the request, when it was booked already: read from its History row.
std::optional<PurchaseDone> booked_already(Connection& connection, const std::string& request) {
    Statement booked = connection.prepare(
        R"sql(SELECT h."ID", h."Description", h."Total", h."Old Balance", h."New Balance", h."Old Stock",
    h."New Stock", h."Profit"
FROM "Purchase Requests" r JOIN History h ON h."ID" = r."Purchase ID" WHERE r."Request" = ?1)sql");
    booked.bind(1, request);
    if (!booked.step()) {
        return std::nullopt;
    }
    PurchaseDone done;
    done.history_identifier = value_whole_number(booked.column(0));
    const std::optional<PurchaseLine> line = read_purchase_description(value_text(booked.column(1)));
    // A description that can't be read leaves the name empty and the price unset, while the sums
    // still come from their own columns.
    done.item_name = line ? line->name : std::string();
    done.total = value_amount(booked.column(2));
    // The row has no column for the price of one, so it is worked out from the total: 7.50 for 3
    // gives 2.50. The check on the quantity keeps the division from zero.
    if (line && line->quantity > 0) {
        done.price = round_to_cents(done.total / static_cast<double>(line->quantity));
    }
    // A guest's purchase was written without balances, and they stay unset here too, as they were
    // in the first answer.
    if (!std::holds_alternative<std::monostate>(booked.column(3))) {
        done.balance_old = value_amount(booked.column(3));
        done.balance_new = value_amount(booked.column(4));
    }
    done.stock_old = value_whole_number(booked.column(5));
    done.stock_new = value_whole_number(booked.column(6));
    done.profit = value_amount(booked.column(7));
    return done;
}

// One attempt at the purchase. Whatever it returns before the commit is a refusal or the result of
// an earlier attempt, and neither leaves new rows behind.
Outcome<PurchaseDone> purchase_once(const PurchaseRequest& request, const std::string& made,
                                    bool tried_before) {
    Connection connection;
    Transaction transaction(connection);
    // An attempt before this one may have been committed with its answer lost.
    if (tried_before) {
        if (std::optional<PurchaseDone> done = booked_already(connection, made)) {
            return *done;
        }
    }
    // The buyer first, then the item: every operation that writes both takes them in this order.
    std::optional<StoredUser> user;
    // A guest has no row in Users, so nothing is read, locked or charged, and the balances stay
    // unset.
    if (request.buyer != Buyer::guest) {
        user = read_user(connection, request.username.value_or(""));
        if (!user) {
            return Refusal::user_missing;
        }
    }
    // The stock is taken only where it still holds the quantity, in the statement that writes it.
    Statement take = connection.prepare(
        R"sql(UPDATE Items SET "Stock" = "Stock" - ?1 WHERE "ID" = ?2 AND "Stock" >= ?1
RETURNING "Stock", "Name", "Price", "Profit")sql");
    take.bind(1, request.quantity);
    take.bind(2, request.item_identifier);
    // No row comes back both when the ID is unknown and when the stock is short, as with 2 left
    // and 3 wanted, so a second query tells which refusal fits.
    if (!take.step()) {
        return item_exists(connection, request.item_identifier) ? Refusal::out_of_stock
                                                                : Refusal::item_missing;
    }
    PurchaseDone done;
    done.stock_new = value_whole_number(take.column(0));
    // RETURNING gives the stock after the update, so the old one is added back: 7 left after
    // taking 3 means 10 before.
    done.stock_old = done.stock_new + request.quantity;
    done.item_name = value_text(take.column(1));
    done.price = value_amount(take.column(2));
    const double profit_each = value_amount(take.column(3));
    take.reset();
    const auto count = static_cast<double>(request.quantity);
    // Multiplied first and rounded once, so that no rounding error is repeated for each piece.
    done.total = round_to_cents(done.price * count);
    done.profit = round_to_cents(profit_each * count);
    if (user) {
        done.balance_old = user->balance;
        done.balance_new = round_to_cents(user->balance - done.total);
    }
    // A very large price times the quantity can overflow a double to infinity. That is caught
    // before the balance and the records are written.
    if (!std::isfinite(done.total) || !std::isfinite(done.profit) ||
        (done.balance_new && !std::isfinite(*done.balance_new))) {
        return Refusal::not_finite;  // the transaction, stock taken, is rolled back
    }
    // The balance is written as a figure worked out from the earlier read, not subtracted in the
    // statement. On the server, the lock taken in read_user keeps another purchase from changing
    // it in between.
    if (user) {
        Statement charge =
            connection.prepare(R"sql(UPDATE Users SET "Balance" = ?1 WHERE "Username" = ?2)sql");
        charge.bind(1, *done.balance_new);
        charge.bind(2, *request.username);
        charge.step();
    }
    // The description must keep the form that read_purchase_description takes apart, such as 3 x
    // "Tea" for a price each: refunds, reports and repeated requests read the quantity and name
    // from it. The ID returned here is the key for the two inserts that follow.
    done.history_identifier =
        append_history({.user = user ? std::optional(user->name) : std::nullopt,
                        .mode = history_mode(request.buyer),
                        .action = "Purchase",
                        .description = std::to_string(request.quantity) + " x \"" + done.item_name +
                                       "\" for " + convert_money(done.price) + " each",
                        .total = done.total,
                        .balance_old = done.balance_old,
                        .balance_new = done.balance_new,
                        .stock_old = done.stock_old,
                        .stock_new = done.stock_new,
                        .profit = done.profit});
    append_purchases(done.history_identifier,
                     {.username = request.username, .item_identifier = request.item_identifier});
    // Written on the same connection and before the same commit as the stock, so a later attempt
    // finds the request only if the sale itself went through.
    Statement requested = connection.prepare(
        R"sql(INSERT INTO "Purchase Requests" ("Request", "Purchase ID") VALUES (?1, ?2))sql");
    requested.bind(1, made);
    requested.bind(2, done.history_identifier);
    requested.step();
    transaction.commit();
    return done;
}

}  // namespace

Outcome<PurchaseDone> purchase_item(const PurchaseRequest& request) {
    // Made once, before the first attempt: every attempt of this purchase carries the same request.
    const std::string made = request.request.empty() ? make_request() : request.request;
    // The search for an earlier booking is skipped only on the first attempt with a request made
    // here, which can't have been booked yet. A request given by the caller may come from an
    // earlier call, so it is looked up from the first attempt on.
    return retry_conflicts(
        [&](int attempt) { return purchase_once(request, made, attempt > 1 || !request.request.empty()); });
}
