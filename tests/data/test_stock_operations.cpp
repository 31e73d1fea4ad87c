// The stockroom's operations and reads: a delivery adds to the stock as stored, a count sets it and records
// what the difference is worth at cost to the cent, a refusal writes nothing, and the low items come first
// with what to buy.
#include <limits>
#include <regex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "data/journal.h"
#include "data/operations_stock.h"
#include "data_fixture.h"

namespace {

class StockOperations : public DataStore {
  protected:
    void SetUp() override {
        DataStore::SetUp();
        init_stock_counts();
        // Cola costs $0.90 (price less profit); Gum $0.20, which no double holds exactly.
        execute_sql(
            R"sql(INSERT INTO Items ("ID", "Name", "Price", "Profit", "Stock", "Reorder Level", "Restock To")
            VALUES (1, 'Cola', 1.25, 0.35, 20, 5, 24), (2, 'Gum', 0.3, 0.1, 3, 4, NULL))sql");
    }
};

std::vector<Rows> books() {
    std::vector<Rows> tables;
    for (const char* table : {"Items", "Stock Counts", "Journal"}) {
        tables.push_back(get_data_table(table));
    }
    return tables;
}

std::int64_t stock_of(std::int64_t identifier) {
    return value_whole_number(get_value_table("Items", "ID", Value{identifier}, "Stock"));
}

JournalEntry last_entry() {
    const Rows journal = get_data_journal();
    EXPECT_FALSE(journal.empty());
    const Row& newest = journal.front();
    return {.who = value_text(newest[3]),
            .action = value_text(newest[4]),
            .subject = value_text(newest[5]),
            .value_old = value_text(newest[6]),
            .value_new = value_text(newest[7])};
}

}  // namespace

// A delivery adds to the stock the books hold when it is written, not to the one a window read before.
TEST_F(StockOperations, AReceiptAddsToTheStoredStockAndIsJournaled) {
    execute_sql(
        R"sql(UPDATE Items SET "Stock" = 15 WHERE "ID" = 1)sql");  // a purchase since the window read 20
    const Outcome<StockReceived> outcome = receive_stock(1, 12);
    ASSERT_TRUE(std::holds_alternative<StockReceived>(outcome));
    const auto& received = std::get<StockReceived>(outcome);
    EXPECT_EQ(received.item_name, "Cola");
    EXPECT_EQ(received.stock_old, 15);
    EXPECT_EQ(received.stock_new, 27);
    EXPECT_EQ(stock_of(1), 27);
    EXPECT_EQ(last_entry(), (JournalEntry{.who = "Admin",
                                          .action = "Stock Received",
                                          .subject = "Cola (ID 1)",
                                          .value_old = "15",
                                          .value_new = "27"}));
    EXPECT_TRUE(get_data_table("Stock Counts").empty());
}

// The difference is against the stock as stored, worth it at the item's cost rounded to cents: a loss is
// negative, a gain positive, a count that matches is recorded as worth nothing.
TEST_F(StockOperations, ACountSetsTheStockAndRecordsTheDifferenceAtCost) {
    const struct {
        const char* name;
        std::int64_t item;
        std::int64_t stored;  // the stock when the count is written
        std::int64_t counted;
        double value;
    } cases[] = {
        {"a loss", 1, 20, 17, -2.70},
        {"a loss after a purchase the window did not see", 1, 18, 17, -0.90},
        {"a gain", 1, 20, 22, 1.80},
        {"as expected", 1, 20, 20, 0.0},
        {"a loss at a cost no double holds", 2, 3, 0, -0.60},
        {"a large gain", 2, 0, 1000003, 200000.60},
    };
    std::int64_t count_identifier = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        execute_sql("UPDATE Items SET \"Stock\" = " + std::to_string(test.stored) +
                    " WHERE \"ID\" = " + std::to_string(test.item));
        const Outcome<StockCounted> outcome = count_stock(test.item, test.counted);
        ASSERT_TRUE(std::holds_alternative<StockCounted>(outcome));
        const auto& counted = std::get<StockCounted>(outcome);
        EXPECT_EQ(counted.expected, test.stored);
        EXPECT_EQ(counted.counted, test.counted);
        EXPECT_EQ(counted.value, test.value);
        EXPECT_GT(counted.count_identifier, count_identifier);
        count_identifier = counted.count_identifier;
        EXPECT_EQ(stock_of(test.item), test.counted);

        const Rows counts = get_data_table("Stock Counts");
        ASSERT_FALSE(counts.empty());
        const Row& row = counts.back();
        EXPECT_EQ(row[0], Value{count_identifier});
        EXPECT_EQ(row[1], Value{test.item});
        EXPECT_TRUE(std::regex_match(value_text(row[2]), std::regex(R"(\d{4}-\d{2}-\d{2})")));
        EXPECT_TRUE(std::regex_match(value_text(row[3]), std::regex(R"(\d{2}:\d{2}:\d{2})")));
        EXPECT_EQ(row[4], Value{test.stored});
        EXPECT_EQ(row[5], Value{test.counted});
        EXPECT_EQ(row[6], Value{test.value});
        EXPECT_EQ(last_entry(),
                  (JournalEntry{.who = "Admin",
                                .action = "Stock Counted",
                                .subject = counted.item_name + " (ID " + std::to_string(test.item) + ")",
                                .value_old = std::to_string(test.stored),
                                .value_new = std::to_string(test.counted)}));
    }
    EXPECT_EQ(get_data_table("Stock Counts").size(), std::size(cases));
}

TEST_F(StockOperations, ARefusalWritesNothing) {
    execute_sql(
        R"sql(INSERT INTO Items ("ID", "Name", "Price", "Stock") VALUES (3, 'Full', 1e308, 9223372036854775800))sql");
    const auto before = books();
    EXPECT_EQ(std::get<Refusal>(receive_stock(9, 1)), Refusal::item_missing);
    EXPECT_EQ(std::get<Refusal>(count_stock(9, 1)), Refusal::item_missing);
    // Past the largest whole number SQLite would store a real, which the column refuses.
    EXPECT_EQ(std::get<Refusal>(receive_stock(3, 8)), Refusal::not_finite);
    // Worth more than a number holds.
    EXPECT_EQ(std::get<Refusal>(count_stock(3, 0)), Refusal::not_finite);
    EXPECT_THROW(receive_stock(1, 0), std::invalid_argument);
    EXPECT_THROW(count_stock(1, -1), std::invalid_argument);
    EXPECT_EQ(books(), before);
    // The largest that fits is taken.
    EXPECT_TRUE(std::holds_alternative<StockReceived>(receive_stock(3, 7)));
    EXPECT_EQ(stock_of(3), std::numeric_limits<std::int64_t>::max());
}

// Low means at or below the level; the low ones come first, each part by ID, and the panel's count agrees.
TEST_F(StockOperations, TheLowItemsComeFirstWithWhatToBuy) {
    execute_sql(
        R"sql(INSERT INTO Items ("ID", "Name", "Stock", "Reorder Level", "Restock To", "Barcode") VALUES
        (3, 'Tea', 7, NULL, 10, NULL), (4, 'Pie', 4, 4, 3, '777'), (5, 'Nut', 6, 5, 12, NULL))sql");
    EXPECT_EQ(count_low_stock_items(), 2);
    const std::vector<StockLine> lines = get_stock_lines();
    const std::vector<StockLine> expected{
        {.identifier = 2,
         .name = "Gum",
         .stock = 3,
         .reorder_level = 4,
         .low = true},  // nothing to buy up to
        {.identifier = 4,
         .name = "Pie",
         .stock = 4,
         .reorder_level = 4,
         .restock_to = 3,
         .barcode = "777",
         .low = true,
         .to_buy = 0},  // at the level, and already above the Restock To
        {.identifier = 1, .name = "Cola", .stock = 20, .reorder_level = 5, .restock_to = 24},
        {.identifier = 3, .name = "Tea", .stock = 7, .restock_to = 10},  // no level: never low
        {.identifier = 5, .name = "Nut", .stock = 6, .reorder_level = 5, .restock_to = 12},
    };
    EXPECT_EQ(lines, expected);

    ASSERT_TRUE(std::holds_alternative<StockCounted>(count_stock(5, 2)));
    EXPECT_EQ(count_low_stock_items(), 3);
    EXPECT_EQ(get_stock_lines()[2], (StockLine{.identifier = 5,
                                               .name = "Nut",
                                               .stock = 2,
                                               .reorder_level = 5,
                                               .restock_to = 12,
                                               .low = true,
                                               .to_buy = 10}));
}
