// The books on a PostgreSQL server: the setting that names it, its tables beside the file's, the start's
// checks, its faults and several counters writing at once. The tests that need a server skip without
// TUCKBOOK_TEST_DATABASE_URL; the others run everywhere.
#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "data/books_server.h"
#include "data/operations.h"
#include "data/operations_admin.h"
#include "data/schema.h"
#include "data_fixture.h"

namespace fs = std::filesystem;

namespace {

void write_database_url(const std::string& line) {
    init_directory();
    write_text_file(settings_path(),
                    "Admin Password: '7061'\nGuest Mode Enabled: false\n"
                    "Launch Program Setup Wizard: false\nMax User Debt: 30.0\n" +
                        line + "\n");
}

}  // namespace

// Whatever the form of the string, libpq's own reading of it finds a password, and the refusal names the
// setting without repeating what it holds.
TEST(DatabaseUrl, APasswordOrAStringLibpqCannotReadIsRefusedNamingTheSetting) {
    const struct {
        const char* line;
        const char* refusal;  // none: taken
        std::optional<std::string> url;
    } cases[] = {
        {"Database URL: 'postgresql://ann:hunter2@books.example/club'", "holds a password", {}},
        {"Database URL: 'postgresql://ann@books.example/club?password=hunter2'", "holds a password", {}},
        {"Database URL: \"host=books.example user=ann password='hunter2 x' dbname=club\"",
         "holds a password",
         {}},
        {"Database URL: \"host='books.example\"", "is not a connection string libpq can read", {}},
        {"Database URL: 5", "is not a text", {}},
        {"Database URL: 'postgresql://ann@books.example/club?sslmode=verify-full'", nullptr,
         "postgresql://ann@books.example/club?sslmode=verify-full"},
        {"Database URL: 'service=club passfile=/home/ann/.pgpass'", nullptr,
         "service=club passfile=/home/ann/.pgpass"},
        {"Database URL: ''", nullptr, std::nullopt},
        {"Database URL:", nullptr, std::nullopt},
        {"Max User Debt Again: 1", nullptr, std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.line);
        write_database_url(test.line);
        if (test.refusal == nullptr) {
            EXPECT_EQ(read_database_url(), test.url);
            continue;
        }
        try {
            static_cast<void>(read_database_url());
            ADD_FAILURE() << "taken";
        } catch (const DatabaseUrlError& refusal) {
            const std::string message = refusal.what();
            EXPECT_THAT(message, testing::StartsWith("The setting \"Database URL\" in Data/Settings.yaml "));
            EXPECT_THAT(message, testing::HasSubstr(test.refusal));
            EXPECT_THAT(message, testing::Not(testing::HasSubstr("hunter2")));
        }
    }
}

// The start refuses such a setting, and one naming a server that does not answer, before anything of the
// books is made: the failure names the server and says what libpq said.
TEST(ServerStart, IsRefusedBeforeAnythingIsMadeWhenTheServerCannotBeUsed) {
    write_database_url("Database URL: 'postgresql://ann:hunter2@books.example/club'");
    EXPECT_THROW(start_storage(), DatabaseUrlError);
    EXPECT_FALSE(fs::exists(database_path()));

    write_database_url(
        "Database URL: 'host=/nonexistent/tuckbook port=5499 dbname=club user=ann connect_timeout=2'");
    try {
        start_storage();
        ADD_FAILURE() << "the start went on";
    } catch (const ServerUnreachableError& unreachable) {
        EXPECT_EQ(unreachable.server(), "host /nonexistent/tuckbook, port 5499, database club");
        EXPECT_THAT(unreachable.reason(), testing::HasSubstr("/nonexistent/tuckbook/.s.PGSQL.5499"));
        EXPECT_THAT(unreachable.what(), testing::HasSubstr(unreachable.reason()));
    }
    EXPECT_FALSE(fs::exists(database_path()));
}

namespace {

struct ColumnFacts {
    std::string name, type;
    bool not_null;
    std::string fallback;  // the default's text without its cast; empty for none
    bool operator==(const ColumnFacts&) const = default;
};

std::string_view server_type(std::string_view file_type) {
    static const std::map<std::string_view, std::string_view> types{
        {"INTEGER", "bigint"}, {"REAL", "double precision"}, {"TEXT", "text"}, {"BLOB", "bytea"}};
    return types.at(file_type);
}

std::string without_cast(std::string text) {
    if (const std::size_t cast = text.find("::"); cast != std::string::npos) {
        text.resize(cast);
    }
    return text == "NULL" ? std::string() : text;
}

struct TableFacts {
    std::vector<ColumnFacts> columns;
    std::set<std::string> primary, unique, identity;
};

TableFacts file_facts(const TableSchema& table) {
    Connection connection;
    TableFacts facts;
    Statement columns = connection.prepare("PRAGMA table_info(\"" + std::string(table.name) + "\")");
    while (columns.step()) {
        const Value fallback = columns.column(4);
        facts.columns.push_back(
            {value_text(columns.column(1)), std::string(server_type(value_text(columns.column(2)))),
             value_whole_number(columns.column(3)) == 1 || value_whole_number(columns.column(5)) > 0,
             std::holds_alternative<std::string>(fallback) ? without_cast(value_text(fallback)) : ""});
        if (value_whole_number(columns.column(5)) > 0) {
            facts.primary.insert(value_text(columns.column(1)));
        }
    }
    Statement indexes = connection.prepare("PRAGMA index_list(\"" + std::string(table.name) + "\")");
    while (indexes.step()) {
        if (value_whole_number(indexes.column(2)) == 0) {
            continue;  // a plain index, such as the reports' by the date
        }
        Statement info = connection.prepare("PRAGMA index_info(\"" + value_text(indexes.column(1)) + "\")");
        while (info.step()) {
            facts.unique.insert(value_text(info.column(2)));
        }
    }
    facts.unique.insert(facts.primary.begin(), facts.primary.end());
    if (table.definition.find("AUTOINCREMENT") != std::string_view::npos) {
        facts.identity.insert("ID");
    }
    return facts;
}

TableFacts server_facts(const TableSchema& table) {
    Connection connection;
    TableFacts facts;
    Statement columns = connection.prepare(R"sql(SELECT column_name::text, data_type::text, is_nullable::text,
    COALESCE(column_default::text, ''), is_identity::text
FROM information_schema.columns WHERE table_schema = current_schema() AND table_name = ?1 ORDER BY ordinal_position)sql");
    columns.bind(1, std::string(table.name));
    while (columns.step()) {
        facts.columns.push_back({value_text(columns.column(0)), value_text(columns.column(1)),
                                 value_text(columns.column(2)) == "NO",
                                 without_cast(value_text(columns.column(3)))});
        if (value_text(columns.column(4)) == "YES") {
            facts.identity.insert(value_text(columns.column(0)));
        }
    }
    Statement keys =
        connection.prepare(R"sql(SELECT a.attname::text, i.indisprimary FROM pg_catalog.pg_index i
JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey)
WHERE i.indrelid = to_regclass(quote_ident(?1)) AND i.indisunique AND i.indnatts = 1)sql");
    keys.bind(1, std::string(table.name));
    while (keys.step()) {
        facts.unique.insert(value_text(keys.column(0)));
        if (value_whole_number(keys.column(1)) == 1) {
            facts.primary.insert(value_text(keys.column(0)));
        }
    }
    return facts;
}

}  // namespace

// The same tables in both forms: column names and order, types, NOT NULL, defaults, keys, UNIQUE, the IDs
// that are never used twice, and the one reference (a user's notifications go with the user).
TEST(ServerBooks, AreTheFilesTablesColumnForColumn) {
    SKIP_WITHOUT_TEST_SERVER();
    init_directory();
    {
        Connection connection(Connection::Open::create);
        std::vector<const TableSchema*> every;
        for (const TableSchema& table : database_tables) {
            every.push_back(&table);
        }
        create_tables(connection, every);
    }
    std::vector<TableFacts> in_file;
    for (const TableSchema& table : database_tables) {
        in_file.push_back(file_facts(table));
    }
    use_test_server();
    for (std::size_t index = 0; index < database_tables.size(); ++index) {
        const TableSchema& table = database_tables[index];
        SCOPED_TRACE(table.name);
        const TableFacts on_server = server_facts(table);
        EXPECT_EQ(on_server.columns, in_file[index].columns);
        EXPECT_EQ(on_server.primary, in_file[index].primary);
        EXPECT_EQ(on_server.unique, in_file[index].unique);
        EXPECT_EQ(on_server.identity, in_file[index].identity);
    }
    EXPECT_EQ(
        query_value(R"sql(SELECT string_agg(pg_get_constraintdef(oid), '; ') FROM pg_catalog.pg_constraint
WHERE contype = 'f' AND connamespace = current_schema()::regnamespace)sql"),
        Value{std::string(R"(FOREIGN KEY ("Username") REFERENCES "Users"("Username") ON DELETE CASCADE)")});
    drop_test_server();
}

// The tables are made only where none of them is: a second --init-server, or one on a database where a
// table of that name was made by hand, makes nothing.
TEST(ServerBooks, AreMadeOnlyInADatabaseThatHoldsNoneOfTheirTables) {
    SKIP_WITHOUT_TEST_SERVER();
    const std::string url = *use_test_server();
    expect_failure<std::runtime_error>([&] { init_server(url); }, "already holds \"Users\", \"Items\"");
    drop_test_server();

    use_test_server();
    const std::string bare =
        test_server_url_in(*test_server_url(), "tuckbook_test_bare_" + std::to_string(::getpid()));
    execute_sql("CREATE SCHEMA tuckbook_test_bare_" + std::to_string(::getpid()));
    choose_books_server(bare);
    execute_sql(R"sql(CREATE TABLE "Journal" (note TEXT))sql");
    expect_failure<std::runtime_error>([&] { init_server(bare); },
                                       "already holds \"Journal\"; the program's");
    EXPECT_EQ(query_value("SELECT COUNT(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema()"),
              Value{std::int64_t{1}});
    execute_sql("DROP SCHEMA tuckbook_test_bare_" + std::to_string(::getpid()) + " CASCADE");
    drop_test_server();
}

// The start checks the server's books as it checks the file: their version, then every table as the
// program lays it out; what differs is named and nothing is written.
TEST(ServerBooks, AStartRefusesBooksOfANewerVersionOrOtherTables) {
    SKIP_WITHOUT_TEST_SERVER();
    const struct {
        const char* change;
        const char* refusal;
    } cases[] = {
        {"", nullptr},
        {R"sql(UPDATE "Schema Version" SET "Version" = 999)sql",
         "The books on the server are of version 999 of the database, newer than version 6"},
        {R"sql(ALTER TABLE Items ADD COLUMN "Colour" TEXT)sql", "The table \"Items\" on the server (host "},
        {R"sql(ALTER TABLE Users ALTER COLUMN "Balance" DROP NOT NULL)sql",
         "as its column 8 \"Balance\" double precision DEFAULT 0 where the program keeps \"Balance\" double "
         "precision NOT NULL DEFAULT 0"},
        {R"sql(ALTER TABLE Items DROP CONSTRAINT "Items_Barcode_key")sql",
         "does not hold the keys and rules the program keeps"},
        {"DROP TABLE Refunds", "has no table \"Refunds\""},
        {R"sql(DROP TABLE "Schema Version")sql", "holds no books of this program"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.change);
        fs::remove_all(data_root());
        use_test_server(true);
        if (*test.change != '\0') {
            execute_sql(test.change);
        }
        const std::string settings = read_text_file(settings_path());
        if (test.refusal == nullptr) {
            EXPECT_NO_THROW(start_storage());
            EXPECT_EQ(books_form(), BooksForm::server);
        } else {
            expect_failure<std::runtime_error>([] { start_storage(); }, test.refusal);
        }
        EXPECT_FALSE(fs::exists(database_path()));
        EXPECT_EQ(read_text_file(settings_path()), settings);
        drop_test_server();
    }
}

// A server of version 3 that runs the steps of version 4 holds what a server made at version 4 holds: the
// start check, which compares every table with the program's own, takes it, and its items keep their rows.
TEST(ServerBooks, TheStepsAfterVersion3BringAServerToTheNewestLayout) {
    SKIP_WITHOUT_TEST_SERVER();
    use_test_server(true);
    execute_sql(R"sql(INSERT INTO "Items" ("ID", "Name", "Stock") VALUES (1, 'Cola', 4))sql");
    // The books as version 3 laid them out.
    execute_sql(R"sql(DROP TABLE "Stock Counts")sql");
    execute_sql(R"sql(ALTER TABLE "Items" DROP COLUMN "Restock To")sql");
    execute_sql(R"sql(ALTER TABLE "Items" DROP COLUMN "Reorder Level")sql");
    execute_sql(R"sql(ALTER TABLE "Journal" DROP COLUMN "Counter")sql");
    execute_sql(R"sql(DROP TABLE "Settings")sql");
    execute_sql(R"sql(UPDATE "Schema Version" SET "Version" = 3)sql");
    {
        Connection connection;
        EXPECT_ANY_THROW(check_server_schema(connection));
        for (std::size_t version = 4; version < schema_versions.size(); ++version) {
            for (const std::string_view step : schema_versions[version].server_steps) {
                connection.execute(std::string(step).c_str());
            }
        }
    }
    execute_sql("UPDATE \"Schema Version\" SET \"Version\" = " + std::to_string(schema_version));
    Connection connection;
    EXPECT_NO_THROW(check_server_schema(connection));
    EXPECT_EQ(
        query_value(
            R"sql(SELECT "Stock" FROM "Items" WHERE "Reorder Level" IS NULL AND "Restock To" IS NULL)sql"),
        Value{std::int64_t{4}});
    drop_test_server();
}

// A connection the server dropped is opened again for the next call; inside a transaction the rest is
// refused instead, so nothing of it is written on a new connection alone.
TEST_F(DataStore, ALostConnectionIsOpenedAgainButNeverInsideATransaction) {
    SKIP_WITHOUT_TEST_SERVER();
    insert_user("ann", 5.0);
    // As a restart of the server does it, and waited for until the session is gone.
    const auto drop_this_connection = [] {
        const std::string backend =
            std::to_string(value_whole_number(query_value("SELECT pg_backend_pid()")));
        another_counter_execute("SELECT pg_terminate_backend(" + backend + ")");
        for (int wait = 0; wait < 500; ++wait) {
            if (another_counter_value("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = " + backend) ==
                Value{std::int64_t{0}}) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "the session did not end";
    };
    const std::uint64_t openings = database_openings();
    drop_this_connection();
    EXPECT_EQ(get_value_table("Users", "Username", std::string("ann"), "Balance"), Value{5.0});
    EXPECT_EQ(database_openings(), openings + 1);

    {
        Connection connection;
        Transaction transaction(connection);
        set_value_table("Users", "Username", std::string("ann"), "Balance", 1.0);
        drop_this_connection();
        EXPECT_THROW(set_value_table("Users", "Username", std::string("ann"), "Locked", std::int64_t{1}),
                     DatabaseError);
        EXPECT_THROW(append_history({.mode = "Admin", .action = "Event", .description = "lost"}),
                     DatabaseError);
    }
    EXPECT_EQ(get_value_table("Users", "Username", std::string("ann"), "Balance"), Value{5.0});
    EXPECT_EQ(get_data_table("History").size(), 0U);

    // An operation is tried again on a new connection, and done once.
    drop_this_connection();
    const Outcome<PaymentRecorded> paid = record_payment("ann", 2.5);
    ASSERT_TRUE(std::holds_alternative<PaymentRecorded>(paid));
    EXPECT_EQ(get_value_table("Users", "Username", std::string("ann"), "Balance"), Value{7.5});
    EXPECT_EQ(get_data_table("History").size(), 1U);
}

namespace {

struct Shop {
    std::vector<std::string> users;
    std::map<std::int64_t, std::int64_t> stock;  // by item ID
    std::map<std::int64_t, double> price;
};

// Ten users with $20.00 each; five items, two of them with too little stock for what is asked of them.
Shop open_shop() {
    Shop shop;
    for (int user = 0; user < 10; ++user) {
        shop.users.push_back("user" + std::to_string(user));
        insert_user(shop.users.back(), 20.0);
    }
    const std::array<std::tuple<std::int64_t, double, std::int64_t>, 5> items{
        {{1, 1.25, 1000}, {2, 0.35, 1000}, {3, 2.10, 15}, {4, 0.05, 1000}, {5, 3.99, 7}}};
    for (const auto& [identifier, price, stock] : items) {
        execute_sql("INSERT INTO Items (\"ID\", \"Name\", \"Price\", \"Profit\", \"Stock\") VALUES (" +
                    std::to_string(identifier) + ", 'Item " + std::to_string(identifier) + "', " +
                    std::to_string(price) + ", 0.1, " + std::to_string(stock) + ")");
        shop.stock[identifier] = stock;
        shop.price[identifier] = price;
    }
    return shop;
}

std::int64_t cents(double amount) {
    return std::llround(amount * 100);
}

}  // namespace

// Counters buying at once, each on a connection of its own, on a few items and users: every purchase is
// charged and taken from the stock exactly once, none takes the stock below zero, and History, the
// balances and the stock agree to the cent.
TEST_F(DataStore, CountersBuyingAtOnceLoseNothingAndBookNothingTwice) {
    init_purchases();
    const Shop shop = open_shop();
    constexpr int counters = 4;
    const int purchases = on_test_server() ? 150 : 60;
    struct Tally {
        std::map<std::string, std::int64_t> charged;  // cents, by user
        std::map<std::int64_t, std::int64_t> sold;    // by item
        std::set<std::int64_t> rows;
        int refused = 0;
    };
    std::vector<Tally> tallies(counters);
    std::vector<std::exception_ptr> failures(counters);
    std::vector<std::thread> threads;
    for (int counter = 0; counter < counters; ++counter) {
        threads.emplace_back([&, counter] {
            try {
                std::minstd_rand random(static_cast<unsigned>(counter + 1));
                for (int purchase = 0; purchase < purchases; ++purchase) {
                    const std::string& user = shop.users[random() % shop.users.size()];
                    const auto item = static_cast<std::int64_t>(random() % 5 + 1);
                    const auto quantity = static_cast<std::int64_t>(random() % 3 + 1);
                    const Outcome<PurchaseDone> outcome = purchase_item({.buyer = Buyer::user,
                                                                         .username = user,
                                                                         .item_identifier = item,
                                                                         .quantity = quantity});
                    if (const auto* done = std::get_if<PurchaseDone>(&outcome)) {
                        tallies[counter].charged[user] += cents(done->total);
                        tallies[counter].sold[item] += quantity;
                        tallies[counter].rows.insert(done->history_identifier);
                        EXPECT_EQ(done->stock_old - done->stock_new, quantity);
                        EXPECT_EQ(cents(*done->balance_old) - cents(*done->balance_new), cents(done->total));
                    } else {
                        EXPECT_EQ(std::get<Refusal>(outcome), Refusal::out_of_stock);
                        ++tallies[counter].refused;
                    }
                }
            } catch (...) {
                failures[counter] = std::current_exception();
            }
            close_database();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    Tally all;
    for (const Tally& tally : tallies) {
        for (const auto& [user, amount] : tally.charged) {
            all.charged[user] += amount;
        }
        for (const auto& [item, count] : tally.sold) {
            all.sold[item] += count;
        }
        for (const std::int64_t row : tally.rows) {
            EXPECT_TRUE(all.rows.insert(row).second) << "History row " << row << " given to two purchases";
        }
        all.refused += tally.refused;
    }
    EXPECT_GT(all.refused, 0) << "the scarce items ran out";
    for (const auto& [item, stock] : shop.stock) {
        const std::int64_t left = value_whole_number(get_value_table("Items", "ID", item, "Stock"));
        EXPECT_GE(left, 0);
        EXPECT_EQ(stock - left, all.sold[item]) << "item " << item;
    }
    std::int64_t charged = 0;
    for (const std::string& user : shop.users) {
        const double balance = value_amount(get_value_table("Users", "Username", user, "Balance"));
        EXPECT_EQ(cents(20.0) - cents(balance), all.charged[user]) << user;
        charged += all.charged[user];
    }
    const Rows history = get_data_table("History");
    EXPECT_EQ(history.size(), all.rows.size());
    std::int64_t booked = 0;
    for (const Row& row : history) {
        EXPECT_TRUE(all.rows.contains(value_whole_number(row[0])));
        booked += cents(value_amount(row[7]));
    }
    EXPECT_EQ(booked, charged);
    EXPECT_EQ(query_value("SELECT COUNT(*) FROM Purchases"),
              Value{static_cast<std::int64_t>(all.rows.size())});
    EXPECT_EQ(query_value(R"sql(SELECT COUNT(*) FROM "Purchase Requests")sql"),
              Value{static_cast<std::int64_t>(all.rows.size())});
}

// A purchase tried again with the request it was made with (as after a commit whose answer was lost) is
// given back as it was booked, and booked once; each purchase made keeps a request of its own.
TEST_F(DataStore, APurchaseTriedAgainWithItsRequestIsBookedOnce) {
    init_purchases();
    insert_user("ann", 10.0, "Ann", "Lee");
    execute_sql(
        R"sql(INSERT INTO Items ("ID", "Name", "Price", "Profit", "Stock") VALUES (1, 'Cola', 1.25, 0.4, 9))sql");
    const PurchaseRequest request{.buyer = Buyer::user,
                                  .username = "ann",
                                  .item_identifier = 1,
                                  .quantity = 2,
                                  .request = "0123456789abcdef"};
    const Outcome<PurchaseDone> first = purchase_item(request);
    const Outcome<PurchaseDone> again = purchase_item(request);
    ASSERT_TRUE(std::holds_alternative<PurchaseDone>(first));
    ASSERT_TRUE(std::holds_alternative<PurchaseDone>(again));
    const PurchaseDone& booked = std::get<PurchaseDone>(first);
    const PurchaseDone& given = std::get<PurchaseDone>(again);
    EXPECT_EQ(given.history_identifier, booked.history_identifier);
    EXPECT_EQ(given.item_name, "Cola");
    EXPECT_EQ(given.price, 1.25);
    EXPECT_EQ(given.total, 2.5);
    EXPECT_EQ(given.profit, 0.8);
    EXPECT_EQ(given.stock_old, 9);
    EXPECT_EQ(given.stock_new, 7);
    EXPECT_EQ(given.balance_old, std::optional(10.0));
    EXPECT_EQ(given.balance_new, std::optional(7.5));
    EXPECT_EQ(get_value_table("Items", "ID", std::int64_t{1}, "Stock"), Value{std::int64_t{7}});
    EXPECT_EQ(get_value_table("Users", "Username", std::string("ann"), "Balance"), Value{7.5});
    EXPECT_EQ(get_data_table("History").size(), 1U);

    // Made at random when none is given: two purchases, two requests of 32 hexadecimal digits.
    ASSERT_TRUE(std::holds_alternative<PurchaseDone>(
        purchase_item({.buyer = Buyer::guest, .item_identifier = 1, .quantity = 1})));
    ASSERT_TRUE(std::holds_alternative<PurchaseDone>(
        purchase_item({.buyer = Buyer::guest, .item_identifier = 1, .quantity = 1})));
    const Rows requests = get_data_table("Purchase Requests");
    ASSERT_EQ(requests.size(), 3U);
    std::set<std::string> made;
    for (const Row& row : requests) {
        made.insert(value_text(row[0]));
    }
    EXPECT_EQ(made.size(), 3U);
    for (const std::string& text : made) {
        if (text != request.request) {
            EXPECT_EQ(text.size(), 32U);
            EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos) << text;
        }
    }
}

// What is tried again, and how often: on the server a conflict with another counter up to 30 attempts and a
// lost connection up to 3, nothing else (a server that could not be reached again is not waited for twice),
// and nothing on the file, whose writers take turns.
TEST(Retries, AreOfConflictsAndLostConnectionsOnTheServerOnlyAndBounded) {
    const struct {
        bool server;
        const char* state;
        int failures;  // of the first attempts
        int attempts;  // made in all
        bool done;
    } cases[] = {
        {false, "40001", 1, 1, false},  {true, "40001", 2, 3, true}, {true, "40P01", 1, 2, true},
        {true, "40001", 99, 30, false}, {true, "08006", 2, 3, true}, {true, "08006", 99, 3, false},
        {true, "23505", 1, 1, false},   {true, "", 1, 1, false},     {true, "08001", 1, 1, false},
        {true, "08007", 1, 2, true},  // its body takes the attempt: it looks for what the first wrote
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.server ? "server " : "file ") + test.state);
        choose_books_server(test.server ? std::optional<std::string>("host=/nonexistent/tuckbook")
                                        : std::nullopt);
        int attempts = 0;
        const auto body = [&](int attempt) {
            EXPECT_EQ(attempt, ++attempts);
            if (attempt <= test.failures) {
                throw DatabaseError("refused", SQLITE_BUSY, test.state);
            }
            return attempt;
        };
        if (test.done) {
            EXPECT_EQ(retry_conflicts(body), test.attempts);
        } else {
            EXPECT_THROW(retry_conflicts(body), DatabaseError);
        }
        EXPECT_EQ(attempts, test.attempts);
    }
    // A body that cannot tell whether its commit went through is not run again after it.
    choose_books_server("host=/nonexistent/tuckbook");
    int attempts = 0;
    EXPECT_THROW(retry_conflicts([&] {
                     ++attempts;
                     throw DatabaseError("lost", SQLITE_IOERR, "08007");
                 }),
                 DatabaseError);
    EXPECT_EQ(attempts, 1);
}

// Inside a transaction that is still open, the failure has ended it: only the whole is tried again.
TEST_F(DataStore, AConflictInsideAnOpenTransactionIsLeftToTheWhole) {
    SKIP_WITHOUT_TEST_SERVER();
    Connection connection;
    Transaction transaction(connection);
    int attempts = 0;
    EXPECT_THROW(retry_conflicts([&] {
                     ++attempts;
                     throw DatabaseError("refused", SQLITE_BUSY, "40001");
                 }),
                 DatabaseError);
    EXPECT_EQ(attempts, 1);
}
