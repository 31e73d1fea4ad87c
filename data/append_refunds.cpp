#include "data/data.h"
#include "data/database.h"

// The key refuses a second row for the same purchase, so a purchase can never be refunded twice.
void append_refunds(std::int64_t purchase_identifier) {
    in_transaction([&] {
        Connection connection;
        Statement insert = connection.prepare(R"sql(INSERT INTO Refunds ("Purchase ID") VALUES (?1))sql");
        insert.bind(1, purchase_identifier);
        insert.step();
    });
}
