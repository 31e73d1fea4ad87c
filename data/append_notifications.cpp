#include <stdexcept>

#include "data/data.h"
#include "data/database.h"

namespace {

constexpr std::int64_t priority_balance_set = 0;
constexpr std::int64_t priority_payment = 1;

std::string balance_message(double balance) {
    return "Your balance has been set to " + convert_money(balance) + ".";
}

void delete_balance_messages(Connection& connection, const std::string& username) {
    Statement statement = connection.prepare(
        R"sql(DELETE FROM Notifications WHERE "Username" = ?1 AND "Priority" IN (?2, ?3))sql");
    statement.bind(1, username);
    statement.bind(2, priority_balance_set);
    statement.bind(3, priority_payment);
    statement.step();
}

void insert_message(Connection& connection, const std::string& username, std::int64_t priority,
                    const std::string& message) {
    Statement statement = connection.prepare(
        R"sql(INSERT INTO Notifications ("Username", "Priority", "Message") VALUES (?1, ?2, ?3))sql");
    statement.bind(1, username);
    statement.bind(2, priority);
    statement.bind(3, message);
    statement.step();
}

double current_balance(const std::string& username) {
    const Value balance = get_value_table("Users", "Username", username, "Balance");
    if (const auto* number = std::get_if<double>(&balance)) {
        return *number;
    }
    throw std::runtime_error("The balance of a user is not a number");
}

// Money added to the balance: the first waits as it is; a second one merges both into the balance as it
// now stands.
void append_money_added(Connection& connection, const std::string& username, const std::string& message) {
    Statement count = connection.prepare(
        R"sql(SELECT COUNT(*) FROM Notifications WHERE "Username" = ?1 AND "Priority" = ?2)sql");
    count.bind(1, username);
    count.bind(2, priority_payment);
    count.step();
    if (std::get<std::int64_t>(count.column(0)) > 0) {
        delete_balance_messages(connection, username);
        insert_message(connection, username, priority_balance_set,
                       balance_message(current_balance(username)));
    } else {
        insert_message(connection, username, priority_payment, message);
    }
}

}  // namespace

// A refund gives money back to the balance as a payment does, so it merges with the payments.
void append_refund_notification(const std::string& username, double amount) {
    in_transaction([&] {
        Connection connection;
        append_money_added(connection, username,
                           convert_money(amount) + " has been refunded to your balance for a purchase.");
    });
}

// Balance messages are merged so that a user never meets a pile of them: at most one "set to" message and
// one payment message wait, the "set to" one written first.
void append_notifications(const std::string& username, std::int64_t priority,
                          const std::variant<double, std::string>& message) {
    const bool is_balance_message = priority == priority_balance_set || priority == priority_payment;
    if (is_balance_message != std::holds_alternative<double>(message)) {
        throw std::invalid_argument(is_balance_message
                                        ? "Balance notifications take a money value"
                                        : "Notifications other than balance changes take a text");
    }

    // The merge reads the balance through the store; inside the transaction it sees the balance that the
    // same action has just written, committed or not.
    in_transaction([&] {
        Connection connection;
        if (priority == priority_balance_set) {
            delete_balance_messages(connection, username);
            insert_message(connection, username, priority_balance_set,
                           balance_message(std::get<double>(message)));
        } else if (priority == priority_payment) {
            append_money_added(connection, username,
                               convert_money(std::get<double>(message)) + " has been added to your balance.");
        } else {
            insert_message(connection, username, priority, std::get<std::string>(message));
        }
    });
}
