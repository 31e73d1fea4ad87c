/*
 * Finds the user and the item of a purchase by its ID, or nothing when no such purchase is
 * recorded.
 */
#include <variant>

#include "data/data.h"
#include "data/database.h"

std::optional<PurchaseParties> get_purchase_parties(std::int64_t purchase_identifier) {
    Connection connection;
    Statement read =
        connection.prepare(R"sql(SELECT "Username", "Item ID" FROM Purchases WHERE "Purchase ID" = ?1)sql");
    read.bind(1, purchase_identifier);
    if (!read.step()) {
        return std::nullopt;
    }
    PurchaseParties parties;
    // A column without text, such as NULL, leaves the field at its default, so the purchase is
    // still returned.
    if (const Value username = read.column(0); std::holds_alternative<std::string>(username)) {
        parties.username = std::get<std::string>(username);
    }
    if (const Value item = read.column(1); std::holds_alternative<std::int64_t>(item)) {
        parties.item_identifier = std::get<std::int64_t>(item);
    }
    return parties;
}
