#include <sodium.h>

#include <array>
#include <cmath>
#include <string>

#include "data/books_changes.h"
#include "data/database.h"
#include "data/operations.h"
#include "data/password_hash.h"
#include "data/refund_rules.h"
#include "local_moment.h"
#include "server_connection.h"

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
    return StoredUser{
        .name = value_text(user.column(0)) + " " + value_text(user.column(1)) + " (" + username + ")",
        .balance = value_amount(user.column(2))};
}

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
    std::array<unsigned char, 16> random{};
    randombytes_buf(random.data(), random.size());
    std::array<char, 33> hex{};
    sodium_bin2hex(hex.data(), hex.size(), random.data(), random.size());
    return std::string(hex.data(), random.size() * 2);
}

constexpr const char* booked_sql =
    R"sql(SELECT h."ID", h."Description", h."Total", h."Old Balance", h."New Balance", h."Old Stock",
    h."New Stock", h."Profit"
FROM "Purchase Requests" r JOIN History h ON h."ID" = r."Purchase ID" WHERE r."Request" = ?1)sql";

// A purchase booked already, from its History row's columns (booked_sql's, in its order).
template <typename Column>
PurchaseDone booked_from(Column&& column) {
    PurchaseDone done;
    done.history_identifier = value_whole_number(column(0));
    const std::optional<PurchaseLine> line = read_purchase_description(value_text(column(1)));
    done.item_name = line ? line->name : std::string();
    done.total = value_amount(column(2));
    if (line && line->quantity > 0) {
        done.price = round_to_cents(done.total / static_cast<double>(line->quantity));
    }
    if (!std::holds_alternative<std::monostate>(column(3))) {
        done.balance_old = value_amount(column(3));
        done.balance_new = value_amount(column(4));
    }
    done.stock_old = value_whole_number(column(5));
    done.stock_new = value_whole_number(column(6));
    done.profit = value_amount(column(7));
    return done;
}

// What the purchase booked under the request, when it was booked already: read from its History row.
std::optional<PurchaseDone> booked_already(Connection& connection, const std::string& request) {
    Statement booked = connection.prepare(booked_sql);
    booked.bind(1, request);
    if (!booked.step()) {
        return std::nullopt;
    }
    return booked_from([&](int index) { return booked.column(index); });
}

// What the stock's taking gave back (the stock left, the name, the price and the profit), worked out into
// the purchase's figures; false when one would pass what a number holds.
bool settle(PurchaseDone& done, const std::array<Value, 4>& taken, const std::optional<StoredUser>& user,
            const PurchaseRequest& request) {
    done.stock_new = value_whole_number(taken[0]);
    done.stock_old = done.stock_new + request.quantity;
    done.item_name = value_text(taken[1]);
    done.price = value_amount(taken[2]);
    const double profit_each = value_amount(taken[3]);
    const auto count = static_cast<double>(request.quantity);
    done.total = round_to_cents(done.price * count);
    done.profit = round_to_cents(profit_each * count);
    if (user) {
        done.balance_old = user->balance;
        done.balance_new = round_to_cents(user->balance - done.total);
    }
    return std::isfinite(done.total) && std::isfinite(done.profit) &&
           (!done.balance_new || std::isfinite(*done.balance_new));
}

HistoryEntry history_entry(const PurchaseDone& done, const std::optional<StoredUser>& user,
                           const PurchaseRequest& request) {
    return {.user = user ? std::optional(user->name) : std::nullopt,
            .mode = history_mode(request.buyer),
            .action = "Purchase",
            .description = std::to_string(request.quantity) + " x \"" + done.item_name + "\" for " +
                           convert_money(done.price) + " each",
            .total = done.total,
            .balance_old = done.balance_old,
            .balance_new = done.balance_new,
            .stock_old = done.stock_old,
            .stock_new = done.stock_new,
            .profit = done.profit};
}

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
    if (!take.step()) {
        return item_exists(connection, request.item_identifier) ? Refusal::out_of_stock
                                                                : Refusal::item_missing;
    }
    PurchaseDone done;
    const bool finite =
        settle(done, {take.column(0), take.column(1), take.column(2), take.column(3)}, user, request);
    take.reset();
    if (!finite) {
        return Refusal::not_finite;  // the transaction, stock taken, is rolled back
    }
    if (user) {
        Statement charge =
            connection.prepare(R"sql(UPDATE Users SET "Balance" = ?1 WHERE "Username" = ?2)sql");
        charge.bind(1, *done.balance_new);
        charge.bind(2, *request.username);
        charge.step();
    }
    done.history_identifier = append_history(history_entry(done, user, request));
    append_purchases(done.history_identifier,
                     {.username = request.username, .item_identifier = request.item_identifier});
    Statement requested = connection.prepare(
        R"sql(INSERT INTO "Purchase Requests" ("Request", "Purchase ID") VALUES (?1, ?2))sql");
    requested.bind(1, made);
    requested.bind(2, done.history_identifier);
    requested.step();
    transaction.commit();
    return done;
}

// The transaction of a purchase sent in batches: counted as open on the kept connection while it lives,
// and rolled back unless its commit went through.
class PipelinedTransaction {
  public:
    explicit PipelinedTransaction(Connection& connection) : connection_(connection) {
        server_connection::transaction_began();
    }
    ~PipelinedTransaction() {
        if (open_) {
            end();
        }
    }
    PipelinedTransaction(const PipelinedTransaction&) = delete;
    PipelinedTransaction& operator=(const PipelinedTransaction&) = delete;
    // Rolled back, whatever it had written (a refusal, a failure); nothing is reported.
    void end() noexcept {
        if (PQtransactionStatus(connection_.server_handle()) != PQTRANS_IDLE) {
            connection_.execute_quietly("ROLLBACK");
        }
        server_connection::transaction_ended();
        open_ = false;
    }
    void committed() noexcept {
        server_connection::transaction_ended();
        open_ = false;
    }

  private:
    Connection& connection_;
    bool open_ = true;
};

// On the server, the same purchase in two round trips: whether an earlier attempt booked it, the buyer's
// row locked and read, then the stock taken where it holds the quantity (in this order, as above), sent at
// once with the transaction's beginning; then the charge, the History row with the record of who bought
// what and the request, and the commit, sent at once again. What it writes and gives back is the same as
// purchase_once's.
Outcome<PurchaseDone> purchase_pipelined(const PurchaseRequest& request, const std::string& made,
                                         bool tried_before) {
    using server_connection::PipelineStep;
    using server_connection::result_value;
    using server_connection::ServerText;
    using server_connection::translate_sql;
    static const ServerText begin = translate_sql("BEGIN ISOLATION LEVEL SERIALIZABLE");
    static const ServerText booked = translate_sql(booked_sql);
    static const ServerText read_buyer = translate_sql(
        R"sql(SELECT "First Name", "Last Name", "Balance" FROM Users WHERE "Username" = ?1 FOR UPDATE)sql");
    static const ServerText take = translate_sql(
        R"sql(UPDATE Items SET "Stock" = "Stock" - ?1 WHERE "ID" = ?2 AND "Stock" >= ?1
RETURNING "Stock", "Name", "Price", "Profit")sql");
    static const ServerText item_there = translate_sql(R"sql(SELECT 1 FROM Items WHERE "ID" = ?1)sql");
    static const ServerText charge =
        translate_sql(R"sql(UPDATE Users SET "Balance" = ?1 WHERE "Username" = ?2)sql");
    static const ServerText book = translate_sql(
        R"sql(WITH h AS (INSERT INTO History ("Date", "Time", "User", "Mode", "Action", "Description", "Total",
"Old Balance", "New Balance", "Old Stock", "New Stock", "Profit")
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) RETURNING "ID"),
p AS (INSERT INTO Purchases ("Purchase ID", "Username", "Item ID")
SELECT "ID", CAST(?13 AS TEXT), CAST(?14 AS BIGINT) FROM h),
r AS (INSERT INTO "Purchase Requests" ("Request", "Purchase ID") SELECT CAST(?15 AS TEXT), "ID" FROM h)
SELECT "ID" FROM h)sql");
    static const ServerText commit = translate_sql("COMMIT");
    static const ServerText notify =
        translate_sql(std::string("NOTIFY ") + server_connection::changes_channel);

    Connection connection;
    PGconn* server = connection.server_handle();
    PipelinedTransaction transaction(connection);
    const bool buyer = request.buyer != Buyer::guest;
    std::vector<PipelineStep> first{{&begin}};
    // An attempt before this one may have been committed with its answer lost.
    if (tried_before) {
        first.push_back({&booked, {Value{made}}});
    }
    if (buyer) {
        first.push_back({&read_buyer, {Value{request.username.value_or("")}}});
    }
    first.push_back({&take, {Value{request.quantity}, Value{request.item_identifier}}});
    first.push_back({&item_there, {Value{request.item_identifier}}});
    const std::vector<server_connection::Result> read = server_connection::run_pipeline(server, first);
    std::size_t at = 1;
    if (tried_before) {
        const PGresult* found = read[at++].get();
        if (PQntuples(found) > 0) {
            return booked_from([&](int index) { return result_value(found, 0, index); });
        }
    }
    std::optional<StoredUser> user;
    if (buyer) {
        const PGresult* found = read[at++].get();
        if (PQntuples(found) == 0) {
            return Refusal::user_missing;
        }
        user = StoredUser{.name = value_text(result_value(found, 0, 0)) + " " +
                                  value_text(result_value(found, 0, 1)) + " (" + *request.username + ")",
                          .balance = value_amount(result_value(found, 0, 2))};
    }
    const PGresult* taken = read[at++].get();
    if (PQntuples(taken) == 0) {
        return PQntuples(read[at].get()) > 0 ? Refusal::out_of_stock : Refusal::item_missing;
    }
    PurchaseDone done;
    if (!settle(done,
                {result_value(taken, 0, 0), result_value(taken, 0, 1), result_value(taken, 0, 2),
                 result_value(taken, 0, 3)},
                user, request)) {
        return Refusal::not_finite;
    }
    const HistoryEntry entry = history_entry(done, user, request);
    const LocalMoment moment = now_local();
    const auto optional_value = [](const auto& value) { return value ? Value{*value} : Value{}; };
    std::vector<PipelineStep> second;
    if (user) {
        second.push_back({&charge, {Value{*done.balance_new}, Value{*request.username}}});
    }
    second.push_back(
        {&book,
         {Value{moment.date}, Value{moment.time}, optional_value(entry.user), optional_value(entry.mode),
          optional_value(entry.action), optional_value(entry.description), optional_value(entry.total),
          optional_value(entry.balance_old), optional_value(entry.balance_new),
          optional_value(entry.stock_old), optional_value(entry.stock_new), optional_value(entry.profit),
          optional_value(request.username), Value{request.item_identifier}, Value{made}}});
    // The other counters hear of the stock and the balance with the commit.
    second.push_back({&notify});
    second.push_back({&commit});
    server_connection::run_before_commit();
    std::vector<server_connection::Result> written;
    try {
        written = server_connection::run_pipeline(server, second);
    } catch (const DatabaseError& failure) {
        if (!failure.sqlstate().starts_with("08")) {
            throw;
        }
        // The commit went out with the writes, and the server answers a batch as a whole: whether it took
        // the commit before the connection went is not known, whatever answers had come.
        transaction.committed();
        throw DatabaseError(failure.what(), failure.code(), std::string(commit_answer_lost));
    }
    transaction.committed();
    server_connection::add_committed_writes(second.size() - 2);
    done.history_identifier = value_whole_number(result_value(written[user ? 1 : 0].get(), 0, 0));
    return done;
}

}  // namespace

Outcome<PurchaseDone> purchase_item(const PurchaseRequest& request) {
    // Made once, before the first attempt: every attempt of this purchase carries the same request.
    const std::string made = request.request.empty() ? make_request() : request.request;
    bool answer_lost = false;
    try {
        return retry_conflicts([&](int attempt) {
            const bool tried_before = attempt > 1 || !request.request.empty();
            try {
                // On the server a purchase goes in two round trips, unless it is part of a larger
                // transaction.
                if (books_form() == BooksForm::server && server_connection::open_transactions() == 0) {
                    return purchase_pipelined(request, made, tried_before);
                }
                return purchase_once(request, made, tried_before);
            } catch (const DatabaseError& failure) {
                answer_lost = answer_lost || failure.sqlstate() == commit_answer_lost;
                throw;
            }
        });
    } catch (const DatabaseError& failure) {
        // A commit went out and the server has not been reached since: only its request can tell.
        if (answer_lost && failure.sqlstate().starts_with("08")) {
            throw UnresolvedPurchaseError(failure.what(), made);
        }
        throw;
    }
}
