// The child that the crash-safety checks kill at random moments: it buys one item, buys one and refunds
// it, records a payment, or saves the Settings, over and over, as the Store, the History window, the Users
// window and the Settings window write them, until it is killed.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "admin/settings_save.h"
#include "books/history.h"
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

// Buys one, then refunds that purchase as the History window does.
void buy_and_refund(const std::string& username) {
    buy_one(username);
    const Value purchase = get_data_table("History").back()[0];
    write_history_refund(std::get<forms::RefundPlan>(decide_history_refund({purchase})));
}

// A Settings Save that changes all four settings, to one of two sets and back: "b" on standard output
// as it begins and "e" once it has returned, so the parent knows whether a kill fell inside it.
void save_settings(bool first_set) {
    forms::SettingsSavePlan plan;
    plan.launch_configuration = first_set;
    plan.guest_mode_enabled = first_set;
    plan.max_user_debt = first_set ? 12.5 : 30.0;
    plan.admin_password = first_set ? "4321" : "7061";
    forms::SettingsKept kept;
    static_cast<void>(::write(STDOUT_FILENO, "b", 1));
    write_settings_save(plan, forms::SettingsTyped{}, kept);
    static_cast<void>(::write(STDOUT_FILENO, "e", 1));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode != "buy" && mode != "pay" && mode != "settings" && mode != "refund") {
        std::fputs("usage: crash_safety_child buy|pay|settings|refund\n", stderr);
        return 2;
    }
    // Ready: the parent's random moment starts now, not while the program is being loaded.
    static_cast<void>(::write(STDOUT_FILENO, "r", 1));
    for (bool first_set = true;; first_set = !first_set) {
        if (mode == "buy") {
            buy_one("ann");
        } else if (mode == "refund") {
            buy_and_refund("ann");
        } else if (mode == "settings") {
            save_settings(first_set);
        } else {
            pay("ann", 2.5);
        }
    }
}
