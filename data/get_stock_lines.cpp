/*
 * Lists every item with its stock and reorder settings, marks those low on stock, works out how
 * many to buy and puts the low ones first.
 */
#include <algorithm>

#include "data/database.h"
#include "data/operations_stock.h"

namespace {

// Keeps NULL apart from 0, so that an item with no level set is not taken for one with a level of
// 0.
std::optional<std::int64_t> optional_whole_number(const Value& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        return std::nullopt;
    }
    return value_whole_number(value);
}

}  // namespace

std::vector<StockLine> get_stock_lines() {
    Connection connection;
    Statement statement = connection.prepare(
        R"sql(SELECT "ID", "Name", "Stock", "Reorder Level", "Restock To", "Barcode" FROM Items ORDER BY "ID")sql");
    std::vector<StockLine> lines;
    while (statement.step()) {
        StockLine& line = lines.emplace_back();
        line.identifier = value_whole_number(statement.column(0));
        line.name = value_text(statement.column(1));
        line.stock = value_whole_number(statement.column(2));
        line.reorder_level = optional_whole_number(statement.column(3));
        line.restock_to = optional_whole_number(statement.column(4));
        if (const Value barcode = statement.column(5); !std::holds_alternative<std::monostate>(barcode)) {
            line.barcode = value_text(barcode);
        }
        line.low = is_low_on_stock(line.stock, line.reorder_level);
        // A low item with 4 in stock and a Restock To of 20 gets 16 to buy; an item that is not
        // low, or has no Restock To, keeps the default.
        if (line.low && line.restock_to) {
            // Both at least 0 as the forms keep them, so the difference cannot overflow; a Restock To
            // below the stock buys nothing.
            line.to_buy = *line.restock_to > line.stock ? *line.restock_to - line.stock : 0;
        }
    }
    // Stable, so that both groups stay in the query's ID order: if 2 and 5 of the items 1 to 5 are
    // low, the list runs 2, 5, 1, 3, 4.
    std::stable_partition(lines.begin(), lines.end(), [](const StockLine& line) { return line.low; });
    return lines;
}
