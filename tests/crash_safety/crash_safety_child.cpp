// The child that the crash-safety checks kill at random moments: it buys one item, or records a
// payment, over and over, as the Store and the Users window write them, until it is killed.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "data/data.h"
#include "store/store.h"

namespace {

double balance_of(const std::string& username) {
    return std::get<double>(get_value_table("Users", "Username", username, "Balance"));
}

void buy_one(const std::string& username) {
    StoreState state;
    state.username = username;
    state.mode = "user";
    state.name_first = "Ann";
    state.name_last = "Lee";
    state.money = balance_of(username);
    const Value id{std::int64_t{1}};
    const Row item{id,
                   get_value_table("Items", "ID", id, "Name"),
                   get_value_table("Items", "ID", id, "Price"),
                   get_value_table("Items", "ID", id, "Stock"),
                   get_value_table("Items", "ID", id, "Barcode"),
                   get_value_table("Items", "ID", id, "Profit")};
    write_store_purchase(state, item, 1);
}

// A payment's balance, History row and notification, in one transaction.
void pay(const std::string& username, double amount) {
    in_transaction([&] {
        const double balance_old = balance_of(username);
        const double balance_new = round_to_cents(balance_old + amount);
        set_value_table("Users", "Username", username, "Balance", balance_new);
        append_history({.user = "Ann Lee (" + username + ")",
                        .mode = "Admin",
                        .action = "Payment",
                        .description = "Paid " + convert_money(amount),
                        .total = amount,
                        .balance_old = balance_old,
                        .balance_new = balance_new});
        append_notifications(username, 1, amount);
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode != "buy" && mode != "pay") {
        std::fputs("usage: crash_safety_child buy|pay\n", stderr);
        return 2;
    }
    // Ready: the parent's random moment starts now, not while the program is being loaded.
    static_cast<void>(::write(STDOUT_FILENO, "r", 1));
    for (;;) {
        if (mode == "buy") {
            buy_one("ann");
        } else {
            pay("ann", 2.5);
        }
    }
}
