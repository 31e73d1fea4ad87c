#include <algorithm>
#include <array>
#include <filesystem>

#include "data/flat_rows.h"
#include "data_fixture.h"

namespace {

struct ColumnShape {
    std::string name, type;
    std::int64_t not_null;
    Value default_value;  // as SQLite keeps the default's text, or none
    std::int64_t primary_key;
};

std::vector<ColumnShape> table_shape(const std::string& table) {
    Connection connection;
    Statement statement = connection.prepare("PRAGMA table_info(" + table + ")");
    std::vector<ColumnShape> shape;
    while (statement.step()) {
        // Columns 1 to 5 are name, type, notnull, dflt_value and pk. The default stays a Value
        // because it may be NULL, where std::get<std::string> would throw.
        shape.push_back({std::get<std::string>(statement.column(1)),
                         std::get<std::string>(statement.column(2)),
                         std::get<std::int64_t>(statement.column(3)), statement.column(4),
                         std::get<std::int64_t>(statement.column(5))});
    }
    return shape;
}

// The single-column UNIQUE indexes of a table (primary keys and UNIQUE constraints alike).
std::vector<std::string> unique_columns(const std::string& table) {
    Connection connection;
    Statement indexes = connection.prepare("PRAGMA index_list(" + table + ")");
    std::vector<std::string> columns;
    while (indexes.step()) {
        // Column 2 of index_list is the unique flag; an ordinary index only speeds up reads and
        // says nothing about the rules of the table.
        if (std::get<std::int64_t>(indexes.column(2)) != 1) {
            continue;
        }
        Statement info =
            connection.prepare("PRAGMA index_info(\"" + std::get<std::string>(indexes.column(1)) + "\")");
        while (info.step()) {
            // A column covered by two unique indexes is added twice, so comparing the whole list
            // also notices a doubled index.
            columns.push_back(std::get<std::string>(info.column(2)));
        }
    }
    // SQLite lists indexes in an order of its own; sorting lets the expected lists be written
    // alphabetically.
    std::sort(columns.begin(), columns.end());
    return columns;
}

// Compares column by column, in order. The ASSERT on the size leaves only this function, which
// keeps the loop from reading past the shorter list while the calling test goes on to its next
// table.
void expect_shape(const std::string& table, const std::vector<ColumnShape>& expected) {
    const std::vector<ColumnShape> actual = table_shape(table);
    ASSERT_EQ(actual.size(), expected.size()) << table;
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(table + "." + expected[index].name);
        EXPECT_EQ(actual[index].name, expected[index].name);
        EXPECT_EQ(actual[index].type, expected[index].type);
        EXPECT_EQ(actual[index].not_null, expected[index].not_null);
        EXPECT_EQ(actual[index].default_value, expected[index].default_value);
        EXPECT_EQ(actual[index].primary_key, expected[index].primary_key);
    }
}

// The empty Value, which stands for SQL NULL in expected rows and for a column without a DEFAULT
// in expected shapes.
const Value none{};
// Builds the std::string alternative explicitly, so that a literal compares equal to a text read
// from the database; a Value holding another alternative is unequal whatever its content.
Value text(const char* value) {
    return std::string(value);
}

}  // namespace

// The server's tables are compared with these in ServerBooks.
TEST_F(DataStore, TablesHaveExactlyTheDefinedColumnsKeysAndDefaults) {
    SKIP_ON_TEST_SERVER();
    // Defaults are compared as SQL source, so the one for Search Mode keeps its quotes. The place
    // in the list counts too: later tests read Username as column 2, Password as 3 and Balance as
    // 7.
    expect_shape("Users", {{"First Name", "TEXT", 1, none, 0},
                           {"Last Name", "TEXT", 1, none, 0},
                           {"Username", "TEXT", 1, none, 1},
                           {"Password", "TEXT", 1, none, 0},
                           {"Locked", "INTEGER", 1, text("0"), 0},
                           {"Ask Log Out", "INTEGER", 1, text("1"), 0},
                           {"Search Mode", "TEXT", 1, text("'Name'"), 0},
                           {"Balance", "REAL", 1, text("0"), 0}});
    // ID is unique but not the primary key, hence the 0 at its end. Barcode has no default at all
    // (none), while Reorder Level spells out DEFAULT NULL, which SQLite reports as the text NULL;
    // both leave a new row with NULL.
    expect_shape("Items", {{"ID", "INTEGER", 1, text("0"), 0},
                           {"Name", "TEXT", 1, none, 0},
                           {"Price", "REAL", 1, text("0"), 0},
                           {"Profit", "REAL", 1, text("0"), 0},
                           {"Stock", "INTEGER", 1, text("0"), 0},
                           {"Barcode", "TEXT", 0, none, 0},
                           {"Image", "BLOB", 0, none, 0},
                           {"Reorder Level", "INTEGER", 0, text("NULL"), 0},
                           {"Restock To", "INTEGER", 0, text("NULL"), 0}});
    expect_shape("Notifications", {{"ID", "INTEGER", 1, none, 1},
                                   {"Username", "TEXT", 1, none, 0},
                                   {"Priority", "INTEGER", 1, none, 0},
                                   {"Message", "TEXT", 1, none, 0}});
    expect_shape("History", {{"ID", "INTEGER", 1, none, 1},
                             {"Date", "TEXT", 1, none, 0},
                             {"Time", "TEXT", 1, none, 0},
                             {"User", "TEXT", 0, text("NULL"), 0},
                             {"Mode", "TEXT", 1, none, 0},
                             {"Action", "TEXT", 1, none, 0},
                             {"Description", "TEXT", 1, none, 0},
                             {"Total", "REAL", 0, text("NULL"), 0},
                             {"Old Balance", "REAL", 0, text("NULL"), 0},
                             {"New Balance", "REAL", 0, text("NULL"), 0},
                             {"Old Stock", "INTEGER", 0, text("NULL"), 0},
                             {"New Stock", "INTEGER", 0, text("NULL"), 0},
                             {"Profit", "REAL", 0, text("NULL"), 0}});

    // SQLite folds a UNIQUE that repeats the primary key into the key's own index.
    EXPECT_EQ(unique_columns("Users"), (std::vector<std::string>{"Username"}));
    EXPECT_EQ(unique_columns("Items"), (std::vector<std::string>{"Barcode", "ID", "Name"}));
    // The rowid keys carry their UNIQUE as an index of their own, and AUTOINCREMENT keeps the sequence.
    EXPECT_EQ(unique_columns("Notifications"), (std::vector<std::string>{"ID"}));
    EXPECT_EQ(unique_columns("History"), (std::vector<std::string>{"ID"}));
    // SQLite makes sqlite_sequence by itself as soon as a table with AUTOINCREMENT is created. It
    // remembers the highest ID given out, so deleting the newest row does not free its number.
    EXPECT_EQ(query_value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"),
              Value{std::int64_t{1}});

    Connection connection;
    Statement foreign_keys = connection.prepare("PRAGMA foreign_key_list(Notifications)");
    // In foreign_key_list, columns 2, 3 and 4 are the parent table, the column here and the column
    // there, and 6 is the ON DELETE action. The second step() returning false shows that this is
    // the only foreign key of the table.
    ASSERT_TRUE(foreign_keys.step());
    EXPECT_EQ(foreign_keys.column(2), text("Users"));
    EXPECT_EQ(foreign_keys.column(3), text("Username"));
    EXPECT_EQ(foreign_keys.column(4), text("Username"));
    EXPECT_EQ(foreign_keys.column(6), text("CASCADE"));
    EXPECT_FALSE(foreign_keys.step());
    // Whatever happens to a row beyond constraints and the cascade is done by the program, not by
    // code kept inside the database.
    EXPECT_EQ(query_value("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('trigger', 'view')"),
              Value{std::int64_t{0}});
}

// On the file the typeof checks refuse, on the server the columns' types (a text or a fraction is read as
// the column needs it, as SQLite's affinity converts it).
TEST_F(DataStore, TypeChecksRefuseWrongTypesAfterAffinity) {
    // Each case below needs a row it can hit: set_value_table on a key that matches nothing
    // changes nothing and does not fail, so without these rows no constraint would be tested.
    insert_user("alice");
    execute_sql(R"sql(INSERT INTO Items ("ID", "Name") VALUES (1, 'Chips'))sql");
    append_notifications("alice", 2, std::string("hello"));
    append_history({.mode = "Admin", .action = "Event", .description = "Start", .profit = 1.0});

    // One write that has to fail. server_failure defaults to the message for a value that cannot
    // be read as the column's type; only the NULL case breaks another rule and replaces it.
    struct Refused {
        const char *table, *column;
        Value identifier;
        const char* property;
        Value value;
        const char* failure;
        const char* server_failure = "invalid input syntax";
    };
    // Affinity converts only what fits without loss. 1.5 in an INTEGER column stays a REAL, 'lots'
    // in a REAL column stays TEXT and a blob is left alone, so typeof sees the wrong type and the
    // CHECK fails. NULL in Balance is caught by NOT NULL instead.
    const Refused cases[] = {
        {.table = "Users",
         .column = "Username",
         .identifier = text("alice"),
         .property = "Balance",
         .value = text("lots"),
         .failure = "CHECK constraint failed"},
        {.table = "Users",
         .column = "Username",
         .identifier = text("alice"),
         .property = "Locked",
         .value = 1.5,
         .failure = "CHECK constraint failed"},
        {.table = "Users",
         .column = "Username",
         .identifier = text("alice"),
         .property = "First Name",
         .value = Blob{std::byte{1}},
         .failure = "CHECK constraint failed"},
        {.table = "Users",
         .column = "Username",
         .identifier = text("alice"),
         .property = "Balance",
         .value = none,
         .failure = "NOT NULL constraint failed",
         .server_failure = "violates not-null constraint"},
        {.table = "Items",
         .column = "ID",
         .identifier = std::int64_t{1},
         .property = "ID",
         .value = 2.5,
         .failure = "CHECK constraint failed"},
        {.table = "Items",
         .column = "ID",
         .identifier = std::int64_t{1},
         .property = "Price",
         .value = text("free"),
         .failure = "CHECK constraint failed"},
        {.table = "Items",
         .column = "ID",
         .identifier = std::int64_t{1},
         .property = "Stock",
         .value = text("many"),
         .failure = "CHECK constraint failed"},
        {.table = "Items",
         .column = "ID",
         .identifier = std::int64_t{1},
         .property = "Image",
         .value = text("not a picture"),
         .failure = "CHECK constraint failed"},
        {.table = "Notifications",
         .column = "Username",
         .identifier = text("alice"),
         .property = "Priority",
         .value = text("high"),
         .failure = "CHECK constraint failed"},
        {.table = "History",
         .column = "Mode",
         .identifier = text("Admin"),
         .property = "Old Stock",
         .value = 1.5,
         .failure = "CHECK constraint failed"},
        {.table = "History",
         .column = "Mode",
         .identifier = text("Admin"),
         .property = "Total",
         .value = text("ten"),
         .failure = "CHECK constraint failed"},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(std::string(refused.table) + "." + refused.property);
        // The server converts between texts and bytes where the file refuses them; the program writes
        // pictures only as bytes and texts only as texts.
        const bool text_or_bytes =
            std::holds_alternative<Blob>(refused.value) || std::string_view(refused.property) == "Image";
        // Leaves out two cases on the server: the blob for First Name and the text for Image.
        if (on_test_server() && text_or_bytes) {
            continue;
        }
        // A refused write leaves its row as it was, so the later cases still find alice, item 1
        // and the Admin entry by the same keys.
        expect_failure<DatabaseError>(
            [&] {
                set_value_table(refused.table, refused.column, refused.identifier, refused.property,
                                refused.value);
            },
            on_test_server() ? refused.server_failure : refused.failure);
    }

    // Values that SQLite converts by the column's affinity pass the checks in their converted type.
    set_value_table("Users", "Username", text("alice"), "Balance", std::int64_t{5});
    // Value{5.0} and an integer 5 are different alternatives, so this also proves that the stored
    // type became REAL.
    EXPECT_EQ(get_value_table("Users", "Username", text("alice"), "Balance"), Value{5.0});
    set_value_table("Items", "ID", std::int64_t{1}, "Price", text("2.5"));
    EXPECT_EQ(get_value_table("Items", "ID", std::int64_t{1}, "Price"), Value{2.5});
    set_value_table("Items", "ID", std::int64_t{1}, "ID", text("7"));
    // Found by name because the write above changed the key itself; from here on the item answers
    // to ID 7, no longer to 1.
    EXPECT_EQ(get_value_table("Items", "Name", text("Chips"), "ID"), Value{std::int64_t{7}});
    set_value_table("Items", "ID", std::int64_t{7}, "Barcode", std::int64_t{123});
    EXPECT_EQ(get_value_table("Items", "ID", std::int64_t{7}, "Barcode"), text("123"));
}

// UNIQUE treats NULLs as different from one another, so both items can start without a barcode.
// Once item 1 has '0123', the same text for item 2 is refused. The server's message names the
// constraint, which PostgreSQL calls table_column_key by default.
TEST_F(DataStore, BarcodesMayBeMissingTwiceButNeverShared) {
    execute_sql(R"sql(INSERT INTO Items ("ID", "Name") VALUES (1, 'A'), (2, 'B'))sql");
    set_value_table("Items", "ID", std::int64_t{1}, "Barcode", text("0123"));
    EXPECT_EQ(get_value_table("Items", "ID", std::int64_t{2}, "Barcode"), none);
    expect_failure<DatabaseError>(
        [&] { set_value_table("Items", "ID", std::int64_t{2}, "Barcode", text("0123")); },
        on_test_server() ? "violates unique constraint \"Items_Barcode_key\""
                         : "UNIQUE constraint failed: Items.Barcode");
}

// The init functions have to be repeatable over a store in use: a plain CREATE TABLE would throw
// the second time, and one that dropped the table first would lose the rows compared here.
TEST_F(DataStore, StartingAgainLeavesTablesAndRowsUntouched) {
    insert_user("alice", 12.5);
    append_items();
    const Rows users = get_data_table("Users");
    const Rows items = get_data_table("Items");
    init_directory();
    init_users();
    init_items();
    init_notifications();
    init_history();
    EXPECT_EQ(get_data_table("Users"), users);
    EXPECT_EQ(get_data_table("Items"), items);
}

// SQL parameters can stand for values but not for table or column names, so names become part of
// the statement's text and are checked against the schema first. Between quotes, injected_column
// would turn the condition into "ID" = 1 OR "ID" = ?, which matches more than the row asked for.
TEST_F(DataStore, NamesOutsideTheSchemaAreRefusedAndNothingRuns) {
    append_items();
    const Value one = std::int64_t{1};
    const std::string injected_table = "Users; DROP TABLE Items";
    const std::string injected_column = "ID\" = 1 OR \"ID";

    EXPECT_THROW(get_data_table(injected_table), std::invalid_argument);
    EXPECT_THROW(get_data_table("users"),
                 std::invalid_argument);  // names are exact, as the program writes them
    // This table and rowid below do exist in SQLite; being known to the engine is not enough, the
    // name has to be in the program's schema.
    EXPECT_THROW(get_data_table("sqlite_master"), std::invalid_argument);
    EXPECT_THROW(get_value_table(injected_table, "ID", one, "Name"), std::invalid_argument);
    EXPECT_THROW(get_value_table("Items", injected_column, one, "Name"), std::invalid_argument);
    EXPECT_THROW(get_value_table("Items", "ID", one, "Password"), std::invalid_argument);  // a Users column
    EXPECT_THROW(set_value_table("Items", "ID", one, "rowid", std::int64_t{9}), std::invalid_argument);
    EXPECT_THROW(set_value_table("Items", injected_column, one, "Name", text("x")), std::invalid_argument);
    EXPECT_THROW(delete_entry_table(injected_table, "ID", one), std::invalid_argument);
    EXPECT_THROW(delete_entry_table("Items", "1 = 1 OR ID", one), std::invalid_argument);

    // The table still being there, with one row under its first name, shows that no DROP, DELETE
    // or renaming to 'x' got through.
    const Rows items = get_data_table("Items");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0][1], text("New Item 1"));
}

TEST_F(DataStore, ReadsAndWritesFollowTheKeyExactly) {
    insert_user("zed", 1.0);
    insert_user("amy", 2.0);
    const Rows users = get_data_table("Users");
    // The file's insertion order, not the order of the username key; the server keeps no such order and
    // gives the key's.
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0][2], text(on_test_server() ? "amy" : "zed"));
    EXPECT_EQ(users[1][2], text(on_test_server() ? "zed" : "amy"));

    EXPECT_EQ(get_value_table("Users", "Username", text("amy"), "Balance"), Value{2.0});
    // Reading one value from a row that is not there throws, unlike the write below, which passes
    // silently. A caller that must know whether a write met a row has to check for it separately.
    EXPECT_THROW(get_value_table("Users", "Username", text("Amy"), "Balance"), std::runtime_error);

    set_value_table("Users", "Username", text("nobody"), "Balance", 9.0);  // no row: nothing, no failure
    set_value_table("Users", "Username", text("zed"), "Search Mode", text("Barcode"));
    // The three reads show that the write touched one column of one row: amy keeps the default
    // mode and zed keeps the balance.
    EXPECT_EQ(get_value_table("Users", "Username", text("zed"), "Search Mode"), text("Barcode"));
    EXPECT_EQ(get_value_table("Users", "Username", text("amy"), "Search Mode"), text("Name"));
    EXPECT_EQ(get_value_table("Users", "Username", text("zed"), "Balance"), Value{1.0});

    // Several properties in one read come in the order asked; names and keys are checked as for one.
    constexpr std::array<std::string_view, 3> asked{"Search Mode", "Balance", "Username"};
    EXPECT_EQ(get_values_table("Users", "Username", text("zed"), asked),
              (Row{text("Barcode"), Value{1.0}, text("zed")}));
    EXPECT_THROW(get_values_table("Users", "Username", text("Zed"), asked), std::runtime_error);
    constexpr std::array<std::string_view, 2> unknown{"Balance", "Balance\" FROM Users; --"};
    EXPECT_THROW(get_values_table("Users", "Username", text("zed"), unknown), std::invalid_argument);
    // An empty list of properties is refused like an unknown name; there would be nothing to put
    // after SELECT.
    EXPECT_THROW(get_values_table("Users", "Username", text("zed"), {}), std::invalid_argument);

    execute_sql(R"sql(INSERT INTO Items ("ID", "Name") VALUES (4, 'Cake'))sql");
    // The zero byte would end a C string and 0xff is never valid in UTF-8, so the picture only
    // comes back equal if it is bound and read as bytes with its length.
    const Blob picture{std::byte{0x89}, std::byte{0x00}, std::byte{0xff}, std::byte{0x0a}};
    set_value_table("Items", "ID", std::int64_t{4}, "Image", picture);
    EXPECT_EQ(get_value_table("Items", "ID", std::int64_t{4}, "Image"), Value{picture});
}

TEST_F(DataStore, ItemListsAreReadWithoutPictures) {
    execute_sql(
        R"sql(INSERT INTO Items ("ID", "Name", "Price", "Barcode") VALUES (7, 'Tea', 1.5, 'T7'), (2, 'Pie', 2.0, NULL))sql");
    const Blob picture{std::byte{0x89}, std::byte{0x50}};
    set_value_table("Items", "ID", std::int64_t{7}, "Image", picture);

    // In the order of insertion in the file, of the key on the server.
    Rows expected = get_data_table("Items");
    ASSERT_EQ(expected.size(), 2u);
    // Tea is inserted first but has the higher ID. The file therefore gives tea, pie as rows 0 and
    // 1, and the server pie, tea.
    const std::size_t tea = on_test_server() ? 1 : 0;
    const std::size_t pie = 1 - tea;
    EXPECT_EQ(expected[tea][6], Value{picture});
    // The list keeps the picture's column and fills it with NULL instead of dropping it, so
    // Reorder Level and Restock To stay at positions 7 and 8.
    expected[tea][6] = none;
    EXPECT_EQ(get_data_items(), expected);  // stored order, every other value as stored
    // Cleaning gives the same result with and without pictures, which is what lets the lighter
    // read replace the full one.
    EXPECT_EQ(clean_items(get_data_items()), clean_items(get_data_table("Items")));
    // The Store's own read gives what its cleaning of the whole list gives: sorted by ID, reshaped.
    EXPECT_EQ(get_data_items_store().to_rows(), clean_items_store(get_data_items()));
    // Row 0 is pie with ID 2 on both engines, although the file stored tea with ID 7 first.
    EXPECT_EQ(get_data_items_store().value(0, 0), Value{std::int64_t{2}});
    // The row of a single item also comes without its picture, since expected[tea] had it cleared
    // above.
    EXPECT_EQ(get_data_item(7), expected[tea]);
    EXPECT_EQ(get_data_item(2), expected[pie]);
    // An ID without an item gives nullopt here, where get_value_table would throw.
    EXPECT_EQ(get_data_item(3), std::nullopt);
}

TEST_F(DataStore, TheUserListIsReadWithoutPasswordHashes) {
    insert_user("zed", -2.5, "Zed", "Old");
    insert_user("amy", 4.0, "Amy", "Lee");
    set_value_table("Users", "Username", text("amy"), "Locked", std::int64_t{1});

    Rows expected = get_data_table("Users");
    ASSERT_EQ(expected.size(), 2u);
    for (Row& user : expected) {
        // insert_user stores this password as it stands. Checking it first shows that the column
        // did hold something, so the NULL in get_data_users comes from the read and not from an
        // empty table column.
        EXPECT_EQ(user[3], text("plain"));
        user[3] = none;
    }
    EXPECT_EQ(get_data_users(), expected);  // stored order, every other value as stored
    EXPECT_EQ(clean_users(get_data_users()), clean_users(get_data_table("Users")));
    // amy was inserted second but sorts before zed, hence row 1 in the file and row 0 on the
    // server.
    EXPECT_EQ(get_data_user("amy"), expected[on_test_server() ? 0 : 1]);
    EXPECT_EQ(get_data_user("Amy"), std::nullopt);  // usernames are exact
    // The quotes are compared as part of a username. If they reached the SQL text, the condition
    // would be true for every user and a row would come back.
    EXPECT_EQ(get_data_user("x' OR '1'='1"), std::nullopt);
}

// Stores the barcode x'1, its quote doubled only for the SQL literal. Names differing in case or
// by one trailing space count as different, so a check for a taken name lets both through.
TEST_F(DataStore, ExistenceQueriesCompareExactlyAndCheckTheColumn) {
    execute_sql(R"sql(INSERT INTO Items ("ID", "Name", "Barcode") VALUES (3, 'Diet Cola', 'x''1'))sql");
    EXPECT_TRUE(get_exists_table("Items", "Name", text("Diet Cola")));
    EXPECT_FALSE(get_exists_table("Items", "Name", text("diet cola")));
    EXPECT_FALSE(get_exists_table("Items", "Name", text("Diet Cola ")));
    EXPECT_TRUE(get_exists_table("Items", "Barcode", text("x'1")));
    EXPECT_TRUE(get_exists_table("Items", "ID", std::int64_t{3}));
    EXPECT_FALSE(get_exists_table("Items", "ID", std::int64_t{4}));
    EXPECT_THROW(get_exists_table("Items", "Name\" = \"Name", text("x")), std::invalid_argument);
}

// The cascade depends on foreign keys being enforced, which SQLite by default leaves off until a
// connection turns it on; without that, alice's notifications would outlive her. History holds the
// user as display text, "A B (alice)", with no reference to Users, so the entry remains.
TEST_F(DataStore, DeletingAUserTakesTheirNotificationsButNotTheirHistory) {
    insert_user("alice");
    insert_user("bob");
    append_notifications("alice", 2, std::string("for alice"));
    append_notifications("alice", 0, 5.0);
    append_notifications("bob", 2, std::string("for bob"));
    append_history(
        {.user = "A B (alice)", .mode = "User", .action = "Purchase", .description = "1 x \"Chips\""});

    delete_entry_table("Users", "Username", text("alice"));

    EXPECT_EQ(get_data_table("Users").size(), 1u);
    EXPECT_TRUE(get_notifications("alice").empty());
    EXPECT_EQ(get_notifications("bob").size(), 1u);
    EXPECT_EQ(get_data_table("History").size(), 1u);
}

TEST_F(DataStore, NewItemsTakeTheFirstFreeIdentifierAndName) {
    struct Case {
        const char* existing;  // rows to insert first, as SQL values
        std::int64_t identifier;
        const char* name;
    };
    // ID and name are searched separately, each for its lowest free number. With IDs 1, 2 and 4
    // taken the gap 3 is used, while the name still starts at 1. With names 1 and 3 taken the name
    // becomes New Item 2, and ID 1 is free. In the last case neither the lower-case name nor the
    // one with a trailing space blocks New Item 1.
    const Case cases[] = {
        {.existing = nullptr, .identifier = 1, .name = "New Item 1"},
        {.existing = "(1, 'a'), (2, 'b'), (4, 'c')", .identifier = 3, .name = "New Item 1"},
        {.existing = "(5, 'New Item 1'), (6, 'New Item 3')", .identifier = 1, .name = "New Item 2"},
        {.existing = "(1, 'new item 1'), (2, 'New Item 1 ')", .identifier = 3, .name = "New Item 1"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.existing ? test.existing : "empty");
        // Each case starts from an empty table; rows left from the one before would shift the
        // first free number.
        execute_sql("DELETE FROM Items");
        if (test.existing) {
            execute_sql(std::string(R"sql(INSERT INTO Items ("ID", "Name") VALUES )sql") + test.existing);
        }
        append_items();
        // Looking up the ID by the expected name checks both at once, as a wrong name finds no row
        // and throws.
        EXPECT_EQ(get_value_table("Items", "Name", text(test.name), "ID"), Value{test.identifier});
    }
    const Rows items = get_data_table("Items");
    const Row expected{
        std::int64_t{3}, text("New Item 1"), 0.0, 0.0, std::int64_t{0}, none, none, none, none};
    // The rows of the last case are still there. The new item is last on both engines: inserted
    // last in the file, and with the highest ID, 3, on the server.
    EXPECT_EQ(items.back(), expected);
}

TEST_F(DataStore, LogInIsExactAndPasswordsAreStoredHashed) {
    append_users("Alice", "Smith", "alice", "s3cret pass");
    const Rows users = get_data_table("Users");
    ASSERT_EQ(users.size(), 1u);
    const std::string stored = std::get<std::string>(users[0][3]);
    // The prefix names the hashing scheme inside the stored text itself, which is how a hash can
    // be told from the plain password written further down.
    EXPECT_TRUE(stored.starts_with("$argon2id$")) << stored;
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    const Row defaults(users[0].begin() + 4, users[0].end());
    // append_users sets only the first four columns to values of its own; the rest are the table's
    // defaults: not locked, asked at log out, search by name, balance 0.
    EXPECT_EQ(defaults, (Row{std::int64_t{0}, std::int64_t{1}, text("Name"), 0.0}));

    EXPECT_TRUE(authenticate_user("alice", "s3cret pass"));
    EXPECT_FALSE(authenticate_user("Alice", "s3cret pass"));
    EXPECT_FALSE(authenticate_user("alice ", "s3cret pass"));
    EXPECT_FALSE(authenticate_user("alice", "s3cret pass "));
    EXPECT_FALSE(authenticate_user("alice", "S3cret pass"));
    // An unknown username is answered with false like a wrong password, not with the exception a
    // missing row causes in get_value_table.
    EXPECT_FALSE(authenticate_user("nobody", "s3cret pass"));

    // A database from before hashing holds the password itself, and it keeps working exactly.
    set_value_table("Users", "Username", text("alice"), "Password", text("hunter2"));
    EXPECT_TRUE(authenticate_user("alice", "hunter2"));
    EXPECT_FALSE(authenticate_user("alice", "Hunter2"));
    EXPECT_FALSE(authenticate_user("alice", ""));
}

// The salt is random and kept inside the hash, so equal passwords give different texts. Two hashes
// can therefore not be compared with each other; a password is checked only through
// verify_password.
TEST(PasswordHash, EachHashHasItsOwnSaltAndChecksOnlyItsPassword) {
    const std::string first = hash_password("7061");
    const std::string second = hash_password("7061");
    EXPECT_NE(first, second);
    EXPECT_TRUE(verify_password("7061", first));
    EXPECT_TRUE(verify_password("7061", second));
    EXPECT_FALSE(verify_password("7062", first));
    // Stored plain passwords are accepted by comparison, and this shows that the comparison is not
    // applied to a text in hash form: otherwise a copied hash would log its owner in.
    EXPECT_FALSE(verify_password(first, first));  // the stored form is not itself a password
    EXPECT_TRUE(verify_password("", hash_password("")));
    // A hash that cannot be parsed is answered with false, not with an exception.
    EXPECT_FALSE(verify_password("7061", "$argon2id$damaged"));
}

// Uses no DataStore fixture, because the database must not exist yet; init_directory makes only
// the folder.
TEST(Database, AFileThatIsNotADatabaseIsAFailureWithSQLitesMessage) {
    init_directory();
    EXPECT_THROW(get_data_table("Users"), DatabaseError);    // no database yet
    EXPECT_FALSE(std::filesystem::exists(database_path()));  // and a read does not create one
    // The content matters: SQLite takes an empty file for a new database, while 4096 bytes without
    // its header are rejected. It reads the header at the first access, so the failure may come
    // from a statement and not from opening the file.
    write_text_file(database_path(), std::string(4096, 'x'));
    expect_failure<DatabaseError>([&] { init_users(); }, "file is not a database");
}

// Data is the default root. With a plain file of that name in the way the folder cannot be made,
// and the standard library's error reaches the caller unchanged.
TEST(Database, TheDataFolderMustBeAFolder) {
    write_text_file("Data", "not a folder");
    EXPECT_THROW(init_directory(), std::filesystem::filesystem_error);
}
