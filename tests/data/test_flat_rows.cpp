#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/flat_rows.h"

namespace {

constexpr std::array kinds{CellKind::whole_number, CellKind::text, CellKind::amount};

Value whole(std::int64_t number) {
    return Value{number};
}
Value text(const std::string& content) {
    return Value{content};
}

// A table with no type checks, so that any column may hold a value of any kind, as one written by hand may.
Rows stored_rows() {
    return {
        {whole(3), text("Tea"), 1.5},
        {Value{}, text(""), Value{}},      // missing values, and an empty text
        {text("7"), whole(42), whole(2)},  // every kind where another is usual
        {2.5, Value{Blob{std::byte{0}, std::byte{0xff}}}, text("x")},
        {whole(-1), text("naïve café ☕"), -0.0},
    };
}

}  // namespace

// Whatever kind each cell holds, the flat rows give back exactly the value the database held, whether read
// from a statement or appended as rows.
TEST(FlatRows, GiveBackEveryValueAsStored) {
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(nullptr, &sqlite3_close);
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &handle), SQLITE_OK);
    database.reset(handle);
    ASSERT_EQ(sqlite3_exec(handle, "CREATE TABLE T (a, b, c)", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        Statement insert(handle, "INSERT INTO T VALUES (?1, ?2, ?3)");
        for (const Row& row : stored_rows()) {
            for (int column = 0; column < 3; ++column) {
                insert.bind(column + 1, row[static_cast<std::size_t>(column)]);
            }
            insert.step();
            insert.reset();
        }
    }
    Statement select(handle, "SELECT a, b, c FROM T ORDER BY rowid");
    const FlatRows read = read_flat_rows(select, kinds, 2);
    EXPECT_EQ(read.to_rows(), stored_rows());

    FlatRows appended(kinds);
    for (const Row& row : stored_rows()) {
        appended.append(row);
    }
    EXPECT_EQ(appended, read);
    // The direct reads give the cell of its own kind, and a text kept aside as it is.
    EXPECT_EQ(read.whole_number(0, 0), 3);
    EXPECT_EQ(read.text(4, 1), "naïve café ☕");
    EXPECT_FALSE(read.holds_kind(1, 0));
    EXPECT_EQ(read.whole_number(2, 0), 0);
    EXPECT_EQ(read.text(3, 2), "x");

    Statement wrong(handle, "SELECT a, b FROM T");
    EXPECT_THROW(read_flat_rows(wrong, kinds, 0), std::invalid_argument);
}

// A value replaced where it stands, of any kind, and the rows reordered, keep every other value.
TEST(FlatRows, ReplaceAndReorderKeepEveryOtherValue) {
    FlatRows rows(kinds);
    Rows expected;
    for (int index = 0; index < 2000; ++index) {
        expected.push_back({whole(2000 - index), text("Item " + std::to_string(index)), index * 0.25});
        rows.append(expected.back());
    }
    const std::vector<std::pair<std::size_t, Value>> changes{
        {1, text("Renamed, and longer than it was")}, {0, whole(-5)}, {2, Value{}}, {1, Value{}}, {2, 9.75}};
    for (std::size_t change = 0; change < changes.size(); ++change) {
        const std::size_t row = change * 7;
        rows.set_value(row, changes[change].first, changes[change].second);
        expected[row][changes[change].first] = changes[change].second;
    }
    rows.set_value(7, 1, text("Back to a text"));
    expected[7][1] = text("Back to a text");
    EXPECT_EQ(rows.to_rows(), expected);

    sort_flat_rows_by_number(rows, 0);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Row& left, const Row& right) { return left[0] < right[0]; });
    EXPECT_EQ(rows.to_rows(), expected);
    EXPECT_EQ(rows.value(0, 0), whole(-5));
}

// Sorting by lowered texts compares column after column and keeps equal rows in their order; a row moved
// afterwards lands where it was put, both on rows already reordered and on rows in their stored order.
TEST(FlatRows, SortByLoweredTextsAndMoveARow) {
    constexpr std::array name_kinds{CellKind::text, CellKind::text, CellKind::whole_number};
    const Rows stored{
        {text("bob"), text("Zed"), whole(0)}, {text("Amy"), text("b"), whole(1)},
        {text("amy"), text("B"), whole(2)},   {text("AMY"), text("a"), whole(3)},
        {Value{}, text("x"), whole(4)},       {text("Émile"), text("a"), whole(5)},
    };
    FlatRows rows(name_kinds);
    for (const Row& row : stored) {
        rows.append(row);
    }
    constexpr std::array<std::size_t, 2> columns{0, 1};
    sort_flat_rows_by_lowered_texts(rows, columns);
    const auto order_of = [](const FlatRows& flat) {
        std::vector<std::int64_t> order;
        for (std::size_t row = 0; row < flat.size(); ++row) {
            order.push_back(flat.whole_number(row, 2));
        }
        return order;
    };
    // A missing name sorts as an empty one; "é" sorts after every ASCII letter.
    EXPECT_EQ(order_of(rows), (std::vector<std::int64_t>{4, 3, 1, 2, 0, 5}));
    EXPECT_EQ(rows.value(0, 0), Value{});

    rows.move_row(4, 0);
    EXPECT_EQ(order_of(rows), (std::vector<std::int64_t>{0, 4, 3, 1, 2, 5}));
    rows.move_row(1, 5);
    EXPECT_EQ(order_of(rows), (std::vector<std::int64_t>{0, 3, 1, 2, 5, 4}));
    rows.set_value(0, 0, text("Zoe"));
    EXPECT_EQ(rows.row(0), (Row{text("Zoe"), text("Zed"), whole(0)}));
    rows.append(Row{text("new"), text("row"), whole(6)});
    EXPECT_EQ(rows.whole_number(6, 2), 6);

    FlatRows unsorted(name_kinds);
    for (const Row& row : stored) {
        unsorted.append(row);
    }
    unsorted.move_row(0, 2);
    EXPECT_EQ(order_of(unsorted), (std::vector<std::int64_t>{1, 2, 0, 3, 4, 5}));
    EXPECT_THROW(unsorted.move_row(0, 6), std::out_of_range);
}

// Names compare one column after another, whatever bytes they hold: a shorter first name sorts first
// however the last names go on, and the bytes 0 and 1 keep their places.
TEST(FlatRows, SortByLoweredTextsComparesColumnByColumn) {
    constexpr std::array name_kinds{CellKind::text, CellKind::text, CellKind::whole_number};
    const Rows stored{
        {text("ab"), text(""), whole(0)},
        {text("a"), text("zz"), whole(1)},
        {text(std::string("a\1", 2)), text("a"), whole(2)},
        {text(std::string("a\0", 2)), text("b"), whole(3)},
        {text(std::string("a\0", 2)), text("a"), whole(4)},
        {text("A"), text("Zz"), whole(5)},
    };
    FlatRows rows(name_kinds);
    for (const Row& row : stored) {
        rows.append(row);
    }
    constexpr std::array<std::size_t, 2> columns{0, 1};
    sort_flat_rows_by_lowered_texts(rows, columns);
    std::vector<std::int64_t> order;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        order.push_back(rows.whole_number(row, 2));
    }
    EXPECT_EQ(order, (std::vector<std::int64_t>{1, 5, 4, 3, 2, 0}));
}
