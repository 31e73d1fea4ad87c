// The stockroom: each item's stock beside its reorder level, what to buy, and the two operations of the
// Stock window, receiving a delivery and counting the shelf. Like the other operations (data/operations.h),
// each owns its transaction and its journal entry and writes relative to the stock as stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/operations.h"

// One item as the Stock window lists it. An item is low when it has a reorder level and its stock is at
// or below it; a low item with a Restock To is to be bought up to it.
struct StockLine {
    std::int64_t identifier = 0;
    std::string name;
    std::int64_t stock = 0;
    std::optional<std::int64_t> reorder_level{};  // none: never low
    std::optional<std::int64_t> restock_to{};
    std::optional<std::string> barcode{};
    bool low = false;
    // For a low item with a Restock To, how many bring the stock up to it (0 when it holds that many
    // already); none otherwise.
    std::optional<std::int64_t> to_buy{};
    bool operator==(const StockLine&) const = default;
};

// Whether the stock is at or below the reorder level; never without one.
bool is_low_on_stock(std::int64_t stock, const std::optional<std::int64_t>& reorder_level);

// Every item, the low ones first, each part in the order of the items' IDs.
std::vector<StockLine> get_stock_lines();

// How many items are at or below their reorder level, counted in the database.
std::int64_t count_low_stock_items();

// A delivery: the quantity (at least 1) added to the item's stock as stored, journaled as "Stock Received"
// with the stock before and after. Refused when no item has the ID, and with not_finite when the stock
// would pass what a whole number holds.
struct StockReceived {
    std::string item_name;
    std::int64_t stock_old = 0;
    std::int64_t stock_new = 0;
};
Outcome<StockReceived> receive_stock(std::int64_t identifier, std::int64_t quantity);

// A count of the shelf: the stock set to the number counted (at least 0), and the difference against the
// stock as stored recorded in Stock Counts, worth the difference at the item's cost (price less profit,
// rounded to cents), negative for a loss; journaled as "Stock Counted" with the stock before and after. A
// count that finds what the books expected is recorded too. Refused when no item has the ID, and with
// not_finite when the value passes what a number holds.
struct StockCounted {
    std::int64_t count_identifier = 0;  // its row in Stock Counts
    std::string item_name;
    std::int64_t expected = 0;
    std::int64_t counted = 0;
    double value = 0;  // in whole cents
};
Outcome<StockCounted> count_stock(std::int64_t identifier, std::int64_t counted);
