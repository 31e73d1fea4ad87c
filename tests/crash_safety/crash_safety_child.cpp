// The child that the crash-safety checks kill at random moments: it buys one item, buys one and refunds
// it, records a payment, saves the Settings, fills History and trims it, or receives and counts stock,
// over and over, as the Store, the History window, the Users window, the Settings window, the Admin
// Control Panel and the Stock window write them, until it is killed.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "data/data.h"
#include "data/database.h"
#include "data/operations.h"
#include "data/operations_admin.h"
#include "data/operations_entry.h"
#include "data/operations_stock.h"

namespace {

void buy_one(const std::string& username) {
    purchase_item({.buyer = Buyer::user, .username = username, .item_identifier = 1, .quantity = 1});
}

// A payment as the Users window records it: its balance, History row and notification, in one
// transaction.
void pay(const std::string& username, double amount) {
    record_payment(username, amount);
}

// Buys one, then refunds that purchase as the History window does: planned, then refunded.
void buy_and_refund(const std::string& username) {
    buy_one(username);
    const Value purchase = get_data_table("History").back()[0];
    refund_purchase(std::get<RefundPlan>(plan_refund({purchase})));
}

// A Settings Save that changes all four settings, to one of two sets and back: "b" on standard output
// as it begins and "e" once it has returned, so the parent knows whether a kill fell inside it.
void save_settings(bool first_set) {
    const SettingsChange change{.launch_configuration = first_set,
                                .guest_mode_enabled = first_set,
                                .max_user_debt = first_set ? 12.5 : 30.0,
                                .admin_password = first_set ? "4321" : "7061"};
    static_cast<void>(::write(STDOUT_FILENO, "b", 1));
    update_settings(change);
    static_cast<void>(::write(STDOUT_FILENO, "e", 1));
}

// History filled up to the trimming point in one statement, so that most of the time goes to the trim,
// then trimmed as the Admin Control Panel trims it: "t" on standard output as the trim begins and "d" once
// it has returned.
void fill_and_trim() {
    {
        Connection connection;
        connection.execute(R"sql(WITH RECURSIVE missing(row) AS (
                SELECT COUNT(*) FROM History UNION ALL SELECT row + 1 FROM missing WHERE row + 1 < 500)
            INSERT INTO History ("Date", "Time", "Mode", "Action", "Description", "Profit")
            SELECT '2025-01-01', '12:00:00', 'Guest', 'Purchase', 'row ' || row, 0.5 FROM missing
            WHERE row < 500)sql");
    }
    static_cast<void>(::write(STDOUT_FILENO, "t", 1));
    trim_history();
    static_cast<void>(::write(STDOUT_FILENO, "d", 1));
}

// A delivery of three, then a count that finds one missing, as the Stock window writes them.
void receive_and_count() {
    receive_stock(1, 3);
    const std::int64_t stock = value_whole_number(get_value_table("Items", "ID", std::int64_t{1}, "Stock"));
    count_stock(1, stock - 1);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode != "buy" && mode != "pay" && mode != "settings" && mode != "trim" && mode != "refund" &&
        mode != "stock") {
        std::fputs("usage: crash_safety_child buy|pay|settings|trim|refund|stock\n", stderr);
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
        } else if (mode == "trim") {
            fill_and_trim();
        } else if (mode == "stock") {
            receive_and_count();
        } else {
            pay("ann", 2.5);
        }
    }
}
