/*
 * Looks the request up in "Purchase Requests"; that a row exists is the whole answer.
 */
#include "data/books_changes.h"

bool is_purchase_written(const std::string& request) {
    Connection connection;
    Statement written = connection.prepare(R"sql(SELECT 1 FROM "Purchase Requests" WHERE "Request" = ?1)sql");
    written.bind(1, request);
    return written.step();
}
