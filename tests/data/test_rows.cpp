/*
 * Tests of the functions that reshape stored rows into the rows the tables show. The helpers build
 * raw rows in storage column order. Items and users pass through a clean function, which drops
 * columns and sorts, and then a format function, which turns money and flags into text; history
 * goes straight to its format function. Whole results are compared, so a shifted column or row
 * fails a test.
 */
#include <gtest/gtest.h>

#include "data/data.h"

namespace {

const Value none{};
// The explicit std::string makes the Value hold text, which usernames later takes out with
// std::get<std::string>.
Value text(const char* value) {
    return std::string(value);
}
// The parameter type widens a literal such as 3 to 64 bits before the Value is made.
Value whole(std::int64_t value) {
    return value;
}

// Columns go by position: the picture sits at index 6, between the barcode and the two levels, so
// dropping it moves the levels down to 6 and 7.
Row item(std::int64_t identifier, const char* name, double price, double profit, std::int64_t stock,
         const Value& barcode, const Value& reorder_level = none, const Value& restock_to = none) {
    return {whole(identifier),     text(name),    price,     profit, whole(stock), barcode,
            Blob{std::byte{0x89}}, reorder_level, restock_to};
}

// The fourth column, "hash", must be gone after clean_users: eight columns go in and seven come
// out.
Row user(const char* first, const char* last, const char* username, std::int64_t locked = 0,
         std::int64_t ask = 1, double balance = 0.0) {
    return {text(first),   text(last), text(username), text("hash"),
            whole(locked), whole(ask), text("Name"),   balance};
}

// Index 2 fits both raw and cleaned users, because the dropped column comes after it.
std::vector<std::string> usernames(const Rows& rows) {
    std::vector<std::string> names;
    for (const Row& row : rows) {
        names.push_back(std::get<std::string>(row[2]));
    }
    return names;
}

}  // namespace

TEST(Rows, ItemsAreCleanedWithoutPicturesAndSortedByIdentifier) {
    // Stored as 3, 1, 2 to make sorting visible. Cola has only the second level, which shows that
    // an empty first one keeps its place.
    const Rows raw{item(3, "Tea", 1.0, 0.25, 4, none, whole(5), whole(12)),
                   item(1, "Chips", 1.5, 0.5, 10, text("0123")),
                   item(2, "Cola", 2.0, 0.75, 0, text("999"), none, whole(6))};
    const Rows copy = raw;

    // The levels are kept last, where the window reads them, and never shown.
    EXPECT_EQ(clean_items(raw),
              (Rows{{whole(1), text("Chips"), 1.5, 0.5, whole(10), text("0123"), none, none},
                    {whole(2), text("Cola"), 2.0, 0.75, whole(0), text("999"), none, whole(6)},
                    {whole(3), text("Tea"), 1.0, 0.25, whole(4), none, whole(5), whole(12)}}));
    // The store's rows keep four columns, without profit, barcode or levels, and Cola stays listed
    // at a stock of 0.
    EXPECT_EQ(clean_items_store(raw), (Rows{{whole(1), text("Chips"), 1.5, whole(10)},
                                            {whole(2), text("Cola"), 2.0, whole(0)},
                                            {whole(3), text("Tea"), 1.0, whole(4)}}));
    EXPECT_EQ(raw, copy);                                             // the input is never changed
    EXPECT_EQ(clean_items_store(Rows(raw)), clean_items_store(raw));  // rows given away are reshaped alike
    EXPECT_TRUE(clean_items({}).empty());
}

TEST(Rows, ItemsAreFormattedForTheirTables) {
    // -0.004 rounds to 0.00 yet keeps its sign, giving "-$0.00". The empty barcode becomes "-",
    // while empty levels pass through as they are.
    const Rows admin = format_items_admin(
        clean_items({item(7, "Cake", 1234.5, -0.004, 2, none), item(8, "Gum", 0.5, 0.1, 0, text("42"))}));
    EXPECT_EQ(
        admin,
        (Rows{{whole(7), text("Cake"), text("$1,234.50"), text("-$0.00"), whole(2), text("-"), none, none},
              {whole(8), text("Gum"), text("$0.50"), text("$0.10"), whole(0), text("42"), none, none}}));
}

TEST(Rows, UsersSortByLowerCasedNamesThenUsernameAndKeepTiesInOrder) {
    // Three rows share the name ann lee, so their usernames decide: lower-cased, Ann2 falls
    // between ann and ann3, though by plain bytes its capital would put it first.
    const Rows raw{user("Bob", "Z", "bob"),   user("ann", "lee", "Ann2"), user("Cy", "X", "cy"),
                   user("Ann", "Lee", "ann"), user("CY", "x", "CY"),      user("ann", "lee", "ann3"),
                   user("_al", "Q", "under")};
    const Rows cleaned = clean_users(raw);
    // "_" (95) sorts before the lower-cased letters but after the capitals, so the order is by the
    // lower-cased text; Cy and CY are equal on every key and keep their storage order.
    EXPECT_EQ(usernames(cleaned),
              (std::vector<std::string>{"under", "ann", "Ann2", "ann3", "bob", "cy", "CY"}));
    EXPECT_EQ(cleaned[1],
              (Row{text("Ann"), text("Lee"), text("ann"), whole(0), whole(1), text("Name"), 0.0}));
    // The order of one pair of rows is the same order: each row before the next, Cy and CY neither way.
    for (std::size_t index = 0; index + 1 < cleaned.size(); ++index) {
        // Must be false for equal rows too, since a sort needs a strict order.
        EXPECT_FALSE(users_sorted_before(cleaned[index + 1], cleaned[index])) << index;
        // Pair 5 is cy and CY, at positions 5 and 6: equal keys, so neither comes before the
        // other.
        EXPECT_EQ(users_sorted_before(cleaned[index], cleaned[index + 1]), index != 5) << index;
    }

    // Letters beyond ASCII are lower-cased too: Élise and élise are one name, so the usernames decide,
    // and a capital Б sorts after a small а. A byte that is not UTF-8 keeps its place and sorts last.
    const Rows accented{user("Élise", "Roy", "elise2"), user("Борис", "X", "boris"),
                        user("élise", "ROY", "Elise1"), user("\xff", "X", "broken"),
                        user("анна", "Y", "anna"),      user("Zoë", "A", "zoe")};
    // By first letter, z (U+007A) comes before é (U+00E9), then а (U+0430) and б (U+0431). Left as
    // a capital, Б (U+0411) would put boris before anna.
    EXPECT_EQ(usernames(clean_users(accented)),
              (std::vector<std::string>{"zoe", "Elise1", "elise2", "anna", "boris", "broken"}));
}

TEST(Rows, UsersAreFormattedWithFlagsAndMoney) {
    // A locked value of 2 still reads "True", so the flag is not compared with 1 alone.
    const Rows formatted =
        format_users_admin(clean_users({user("A", "B", "ab", 2, 0, -5.0), user("C", "D", "cd", 0, 1, 12.5)}));
    EXPECT_EQ(
        formatted,
        (Rows{
            {text("A"), text("B"), text("ab"), text("True"), text("False"), text("Name"), text("-$5.00")},
            {text("C"), text("D"), text("cd"), text("False"), text("True"), text("Name"), text("$12.50")}}));
}

TEST(Rows, HistoryIsShownNewestFirstWithTheIdentifierLast) {
    const Rows raw{
        {whole(1), text("2024-01-01"), text("09:00:00"), text("A B (ab)"), text("User"), text("Purchase"),
         text("2 x \"Tea\" for $1.00 each"), 2.0, 5.0, 3.0, whole(4), whole(2), 0.5},
        {whole(2), text("2024-01-02"), text("10:30:00"), none, text("Admin"), text("Event"), text("Spill"),
         none, none, none, none, none, -3.0},
    };
    // The identifier moves from first to last, so every other column shifts one to the left.
    // Amounts become money text, the whole numbers 4 and 2 stay numbers, and each empty value
    // becomes "-".
    EXPECT_EQ(
        format_history_admin(raw),
        (Rows{{text("2024-01-02"), text("10:30:00"), text("-"), text("Admin"), text("Event"), text("Spill"),
               text("-"), text("-"), text("-"), text("-"), text("-"), text("-$3.00"), whole(2)},
              {text("2024-01-01"), text("09:00:00"), text("A B (ab)"), text("User"), text("Purchase"),
               text("2 x \"Tea\" for $1.00 each"), text("$2.00"), text("$5.00"), text("$3.00"), whole(4),
               whole(2), text("$0.50"), whole(1)}}));
    EXPECT_TRUE(format_history_admin({}).empty());
}

TEST(Rows, RowsOfTheWrongWidthAreRefused) {
    // Two columns are fewer than any of these functions is given above, where widths run from 7
    // for formatted users to 13 for history.
    const Rows short_rows{{whole(1), text("x")}};
    EXPECT_THROW(clean_items(short_rows), std::invalid_argument);
    EXPECT_THROW(clean_items_store(short_rows), std::invalid_argument);
    EXPECT_THROW(clean_users(short_rows), std::invalid_argument);
    EXPECT_THROW(format_items_admin(short_rows), std::invalid_argument);
    EXPECT_THROW(format_users_admin(short_rows), std::invalid_argument);
    EXPECT_THROW(format_history_admin(short_rows), std::invalid_argument);
}
