/*
 * Records a purchase under the ID the caller supplies; an absent username or item identifier is
 * bound as an empty Value instead of stopping the insert.
 */
#include "data/data.h"
#include "data/database.h"

void append_purchases(std::int64_t purchase_identifier, const PurchaseParties& parties) {
    Connection connection;
    Statement insert = connection.prepare(
        R"sql(INSERT INTO Purchases ("Purchase ID", "Username", "Item ID") VALUES (?1, ?2, ?3))sql");
    insert.bind(1, purchase_identifier);
    insert.bind(2, parties.username ? Value{*parties.username} : Value{});
    insert.bind(3, parties.item_identifier ? Value{*parties.item_identifier} : Value{});
    insert.step();
}
