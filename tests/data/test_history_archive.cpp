// The archive of History: a trim and a deletion move rows there whole, and older databases gain it.
#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/schema.h"
#include "data_fixture.h"

namespace {

// Rows whose every column differs from row to row, with and without a user, so a value moved into the
// wrong column or the wrong row shows. One transaction; going through append_history commits each one.
void insert_varied_rows(int count, std::size_t description_length = 0) {
    Connection connection;
    Transaction transaction(connection);
    Statement statement = connection.prepare(
        R"sql(INSERT INTO History ("Date", "Time", "User", "Mode", "Action", "Description", "Total",
              "Old Balance", "New Balance", "Old Stock", "New Stock", "Profit")
              VALUES (?1, ?2, ?3, ?4, 'Purchase', ?5, ?6, ?7, ?8, ?9, ?10, ?11))sql");
    for (int row = 0; row < count; ++row) {
        const bool guest = row % 3 == 0;
        statement.bind(1, "2025-01-" + std::to_string(10 + row % 20));
        statement.bind(2, "08:" + std::to_string(10 + row % 50) + ":00");
        statement.bind(3, guest ? Value{} : Value{"User " + std::to_string(row)});
        statement.bind(4, std::string(guest ? "Guest" : "User"));
        statement.bind(5, "row " + std::to_string(row) + std::string(description_length, 'x'));
        statement.bind(6, 0.25 * row);
        statement.bind(7, guest ? Value{} : Value{100.0 - row});
        statement.bind(8, guest ? Value{} : Value{99.5 - row});
        statement.bind(9, std::int64_t{1000 - row});
        statement.bind(10, std::int64_t{999 - row});
        statement.bind(11, 0.1 * row);
        statement.step();
        statement.reset();
    }
    transaction.commit();
}

std::string local_date_time(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

constexpr std::size_t history_width = 13;

// Each archived row is the History row it came from, then the mark and a time within [before, after].
void expect_archived(const Rows& archived, const Rows& original, std::int64_t deleted, std::time_t before,
                     std::time_t after) {
    ASSERT_EQ(archived.size(), original.size());
    for (std::size_t row = 0; row < archived.size(); ++row) {
        SCOPED_TRACE(row);
        ASSERT_EQ(archived[row].size(), history_width + 3);
        EXPECT_EQ(Row(archived[row].begin(), archived[row].begin() + history_width), original[row]);
        EXPECT_EQ(archived[row][13], Value{deleted});
        const std::string when =
            std::get<std::string>(archived[row][14]) + " " + std::get<std::string>(archived[row][15]);
        EXPECT_LE(local_date_time(before), when);
        EXPECT_GE(local_date_time(after), when);
    }
}

std::vector<std::int64_t> identifiers_of(const std::string& table) {
    std::vector<std::int64_t> identifiers;
    for (const Row& row : get_data_table(table)) {
        identifiers.push_back(std::get<std::int64_t>(row[0]));
    }
    return identifiers;
}

}  // namespace

TEST_F(DataStore, ATrimMovesExactlyTheRemovedRowsIntoTheArchive) {
    insert_varied_rows(520);
    // Gaps in the IDs: the trim still keeps the 120 newest rows, not the rows above an ID.
    delete_entry_table("History", "ID", Value{std::int64_t{3}});
    delete_entry_table("History", "ID", Value{std::int64_t{515}});
    const Rows before_trim = get_data_table("History");
    ASSERT_EQ(before_trim.size(), 518u);

    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(clean_history());
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(get_data_table("History"), Rows(before_trim.end() - 120, before_trim.end()));
    expect_archived(get_data_table("History Archive"), Rows(before_trim.begin(), before_trim.end() - 120), 0,
                    before, after);

    // The next trim adds to the archive; no row is in both tables, none is lost.
    insert_varied_rows(379);
    EXPECT_FALSE(clean_history());
    EXPECT_EQ(get_data_table("History Archive").size(), 398u);
    insert_varied_rows(1);
    ASSERT_TRUE(clean_history());
    const std::vector<std::int64_t> archived = identifiers_of("History Archive");
    const std::vector<std::int64_t> kept = identifiers_of("History");
    ASSERT_EQ(archived.size(), 398u + 380u);
    ASSERT_EQ(kept.size(), 120u);
    std::vector<std::int64_t> expected;
    for (std::int64_t identifier = 1; identifier <= 900; ++identifier) {
        if (identifier != 3 && identifier != 515) {
            expected.push_back(identifier);
        }
    }
    std::vector<std::int64_t> all = archived;
    all.insert(all.end(), kept.begin(), kept.end());
    EXPECT_EQ(all, expected);
}

TEST_F(DataStore, DeletedHistoryRowsMoveToTheArchiveMarkedAsTheAdministrators) {
    insert_varied_rows(5);
    const Rows original = get_data_table("History");
    const std::time_t before = std::time(nullptr);
    delete_history_rows({Value{std::int64_t{4}}, Value{std::int64_t{2}}, Value{std::int64_t{99}}});
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(identifiers_of("History"), (std::vector<std::int64_t>{1, 3, 5}));
    expect_archived(get_data_table("History Archive"), {original[1], original[3]}, 1, before, after);
    EXPECT_DOUBLE_EQ(get_stat_profit(), 0.0 + 0.2 + 0.4);  // Stats read History only

    // Inside an action that fails, the rows stay where they were.
    EXPECT_THROW(in_transaction([] {
                     delete_history_rows({Value{std::int64_t{1}}});
                     throw std::runtime_error("the action fails later");
                 }),
                 std::runtime_error);
    EXPECT_EQ(identifiers_of("History"), (std::vector<std::int64_t>{1, 3, 5}));
    EXPECT_EQ(identifiers_of("History Archive"), (std::vector<std::int64_t>{2, 4}));
}

// Deleted rows stay on their pages until SQLite is told to give them back; a new database is made so that
// a trim can, and after it no page is left free.
TEST_F(DataStore, ATrimLeavesNoFreePagesInANewDatabase) {
    SKIP_ON_TEST_SERVER();
    EXPECT_EQ(query_value("PRAGMA auto_vacuum"), Value{std::int64_t{2}});  // incremental
    insert_varied_rows(600, 2000);
    ASSERT_TRUE(clean_history());
    EXPECT_EQ(query_value("PRAGMA freelist_count"), Value{std::int64_t{0}});
    EXPECT_EQ(query_value("PRAGMA integrity_check"), Value{std::string("ok")});
}

TEST(HistoryArchive, ADatabaseFromBeforeTheArchiveGainsItAndNothingElseChanges) {
    init_directory();
    {
        Connection connection(Connection::Open::create);
        for (const TableSchema& table : database_tables) {
            if (table.name != "History Archive") {
                connection.execute(std::string(table.definition).c_str());
            }
        }
    }
    insert_varied_rows(2);
    const auto stored_tables = [] {
        Connection connection;
        return connection
            .prepare(
                "SELECT type, name, sql FROM sqlite_master WHERE tbl_name <> 'History Archive' ORDER BY name")
            .rows();
    };
    const Rows tables_before = stored_tables();
    const Rows history_before = get_data_table("History");
    EXPECT_THROW(check_database_schema(), SchemaError);

    init_storage();
    EXPECT_NO_THROW(check_database_schema());
    EXPECT_EQ(stored_tables(), tables_before);
    EXPECT_EQ(get_data_table("History"), history_before);
    EXPECT_TRUE(get_data_table("History Archive").empty());
    // The file keeps its vacuum mode: switching would rewrite all of it.
    EXPECT_EQ(query_value("PRAGMA auto_vacuum"), Value{std::int64_t{0}});

    // A trim there moves the rows all the same.
    insert_varied_rows(498);
    ASSERT_TRUE(clean_history());
    EXPECT_EQ(get_data_table("History Archive").size(), 380u);
    EXPECT_EQ(query_value("PRAGMA integrity_check"), Value{std::string("ok")});
}
