/*
 * Carries a changed user or item identifier over to the purchases that refer to it. Tables with no
 * party column, and books without Purchases, are left as they are.
 */
#include "purchase_parties.h"

void carry_over_to_purchases(Connection& connection, const TableSchema& table, const std::string& key,
                             const Value& identifier, const Value& replacement) {
    const std::string_view party = purchase_party_column(table);
    if (party.empty()) {
        return;
    }
    if (!books_hold_table(connection, "Purchases")) {
        return;
    }
    // The names come from the schema's own lists; the values are bound.
    const std::string referring = table.name == "Users" ? "Username" : "Item ID";
    // The subquery finds the row by its old identifier, so this must run before that row changes;
    // afterwards it would match nothing.
    Statement update = connection.prepare("UPDATE Purchases SET \"" + referring + "\" = ?1 WHERE \"" +
                                          referring + "\" IN (SELECT \"" + std::string(party) + "\" FROM \"" +
                                          std::string(table.name) + "\" WHERE \"" + key + "\" = ?2)");
    update.bind(1, replacement);
    update.bind(2, identifier);
    update.step();
}
