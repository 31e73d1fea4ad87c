// Purchases name their buyer by username and their item by ID, so a change of either (or a deletion) in
// Users or Items is carried over to them in the change's own transaction.
#pragma once

#include <string>
#include <string_view>

#include "data/database.h"
#include "data/schema.h"

// The column of Users or Items that Purchases refers to ("Username", "ID"); empty for any other table.
inline std::string_view purchase_party_column(const TableSchema& table) {
    if (table.name == "Users") {
        return "Username";
    }
    return table.name == "Items" ? "ID" : "";
}

// Run before the rows of Users or Items whose `key` column holds `identifier` are deleted (replacement
// none) or have their username or ID set to `replacement`, on the connection and inside the transaction
// of that change. A database without Purchases yet has nothing to carry over.
void carry_over_to_purchases(Connection& connection, const TableSchema& table, const std::string& key,
                             const Value& identifier, const Value& replacement);
