#include <variant>

#include "data/database.h"
#include "data/refund_rules.h"
#include "data/reports.h"

namespace {

// Through the purchases' record, which names the buyer by username until the user is deleted: never by the
// History row's User text, which another user could come to share.
constexpr const char* purchases_sql = R"sql(SELECT h."ID", h."Date", h."Time", h."Description", h."Total",
    h."New Balance", i."Name"
FROM "Purchases" p JOIN "History" h ON h."ID" = p."Purchase ID" LEFT JOIN "Items" i ON i."ID" = p."Item ID"
WHERE p."Username" = ?1
UNION ALL
SELECT a."ID", a."Date", a."Time", a."Description", a."Total", a."New Balance", i."Name"
FROM "Purchases" p JOIN "History Archive" a ON a."ID" = p."Purchase ID" LEFT JOIN "Items" i ON i."ID" = p."Item ID"
WHERE p."Username" = ?1
ORDER BY 1 DESC LIMIT 50)sql";

}  // namespace

std::vector<UserPurchase> get_user_purchases(const std::string& username) {
    Connection connection;
    Statement read = connection.prepare(purchases_sql);
    read.bind(1, Value{username});
    std::vector<UserPurchase> purchases;
    while (read.step()) {
        const std::string description = value_text(read.column(3));
        const std::optional<PurchaseLine> line = read_purchase_description(description);
        const Value total = read.column(4);
        const Value balance = read.column(5);
        const Value item = read.column(6);
        UserPurchase purchase{.date = value_text(read.column(1)), .time = value_text(read.column(2))};
        // The item's name now where it is still on the books, else as the purchase named it.
        if (!std::holds_alternative<std::monostate>(item)) {
            purchase.item = value_text(item);
        } else {
            purchase.item = line ? line->name : description;
        }
        if (line) {
            purchase.quantity = line->quantity;
        }
        purchase.total = std::holds_alternative<std::monostate>(total) ? 0.0 : value_amount(total);
        if (!std::holds_alternative<std::monostate>(balance)) {
            purchase.balance_new = value_amount(balance);
        }
        purchases.push_back(std::move(purchase));
    }
    return purchases;
}
