/*
 * Counts the items whose stock is at or below their reorder level; items without a level are left
 * out.
 */
#include "data/database.h"
#include "data/operations_stock.h"

std::int64_t count_low_stock_items() {
    Connection connection;
    Statement statement = connection.prepare(
        R"sql(SELECT count(*) FROM Items WHERE "Reorder Level" IS NOT NULL AND "Stock" <= "Reorder Level")sql");
    statement.step();
    return value_whole_number(statement.column(0));
}
