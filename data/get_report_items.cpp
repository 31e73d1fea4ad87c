#include <variant>

#include "data/database.h"
#include "data/reports.h"

namespace {

// The purchases of the days that were not refunded, each with the item its record still holds, grouped
// by what tells them apart here (the item and the description, which holds the quantity), so that a year of
// sales comes back as a row for each item, quantity and price.
constexpr const char* purchases_sql =
    R"sql(SELECT p."Item ID", i."Name", h."Description", COUNT(*), SUM(h."Profit")
FROM (SELECT "ID", "Description", "Profit" FROM "History"
      WHERE "Date" >= ?1 AND "Date" <= ?2 AND "Action" = 'Purchase'
      UNION ALL
      SELECT "ID", "Description", "Profit" FROM "History Archive"
      WHERE "Date" >= ?1 AND "Date" <= ?2 AND "Action" = 'Purchase') h
LEFT JOIN "Purchases" p ON p."Purchase ID" = h."ID"
LEFT JOIN "Items" i ON i."ID" = p."Item ID"
WHERE NOT EXISTS (SELECT 1 FROM "Refunds" r WHERE r."Purchase ID" = h."ID")
GROUP BY p."Item ID", i."Name", h."Description")sql";

template <typename Type>
std::optional<Type> optional_of(const Value& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        return std::nullopt;
    }
    if constexpr (std::is_same_v<Type, double>) {
        return value_amount(value);
    } else if constexpr (std::is_same_v<Type, std::int64_t>) {
        return value_whole_number(value);
    } else {
        return value_text(value);
    }
}

}  // namespace

TopItems get_report_items(const std::string& first_day, const std::string& last_day) {
    Connection connection;
    Statement read = connection.prepare(purchases_sql);
    read.bind(1, Value{first_day});
    read.bind(2, Value{last_day});
    std::vector<ItemSaleRow> rows;
    while (read.step()) {
        rows.push_back({.item_identifier = optional_of<std::int64_t>(read.column(0)),
                        .item_name = optional_of<std::string>(read.column(1)),
                        .description = value_text(read.column(2)),
                        .purchases = value_whole_number(read.column(3)),
                        .profit = optional_of<double>(read.column(4))});
    }
    return rank_report_items(rows);
}
