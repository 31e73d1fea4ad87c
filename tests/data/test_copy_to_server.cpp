// The Data folder's file copied into a server's new books: every table whole, the counted IDs going on
// after the file's, and a copy that would not be whole or that meets rows already there written nowhere.
// Skipped without TUCKBOOK_TEST_DATABASE_URL.
#include <filesystem>
#include <string>
#include <vector>

#include "data/books_server.h"
#include "data/journal.h"
#include "data/operations.h"
#include "data/schema.h"
#include "data_fixture.h"

namespace fs = std::filesystem;

namespace {

// Every row of every table, in the order of its first column, as the engine in use reads it.
std::vector<Rows> every_table() {
    std::vector<Rows> tables;
    Connection connection;
    for (const TableSchema& table : database_tables) {
        std::string columns;
        for (const std::string_view column : table.columns) {
            columns += (columns.empty() ? "\"" : ", \"") + std::string(column) + "\"";
        }
        Statement read = connection.prepare("SELECT " + columns + " FROM \"" + std::string(table.name) +
                                            "\" ORDER BY \"" + std::string(table.columns.front()) + "\"");
        tables.push_back(read.rows());
    }
    return tables;
}

class CopyToServer : public testing::Test {
  protected:
    void SetUp() override {
        if (!on_test_server()) {
            return;
        }
        // The server's empty books first, then the file's books the club kept until now.
        url_ = *use_test_server();
        choose_books_server(std::nullopt);
        close_database();
        init_directory();
        init_settings();
        start_storage();
        insert_user("ann", 12.5, "Ann", "Lee");
        insert_user("bob", -3.75, "Bob", "O'Hara");
        execute_sql(R"sql(INSERT INTO Items ("ID", "Name", "Price", "Profit", "Stock", "Barcode")
VALUES (1, 'Cola', 1.25, 0.4, 9, '4001'), (7, 'Chips', 0.85, 0.2, 2, NULL))sql");
        Blob picture;
        for (int byte = 0; byte < 256; ++byte) {
            picture.push_back(static_cast<std::byte>(byte));
        }
        picture.push_back(std::byte{0});
        set_value_table("Items", "ID", std::int64_t{7}, "Image", Value{picture});
        for (int purchase = 0; purchase < 3; ++purchase) {
            ASSERT_TRUE(std::holds_alternative<PurchaseDone>(purchase_item(
                {.buyer = Buyer::user, .username = "ann", .item_identifier = 1, .quantity = 1})));
        }
        append_notifications("bob", 1, 3.75);
        // The newest History row gone to the archive: its ID is never given out again.
        newest_ = value_whole_number(query_value(R"sql(SELECT MAX("ID") FROM History)sql"));
        delete_history_rows({Value{newest_}});
        close_database();
    }
    void TearDown() override { drop_test_server(); }

    std::string url_;
    std::int64_t newest_ = 0;
};

}  // namespace

// Every table arrives value for value (pictures byte for byte, amounts to the bit), with one journal entry
// more; the next purchase on the server gets an ID after every one the file gave out, the archived too.
TEST_F(CopyToServer, CopiesEveryTableWholeAndTheServersIDsGoOnAfterTheFiles) {
    SKIP_WITHOUT_TEST_SERVER();
    const std::vector<Rows> in_file = every_table();
    const std::int64_t journal_in_file = static_cast<std::int64_t>(in_file[8].size());
    const DatabaseCopied copied = copy_database_to_server(url_);
    EXPECT_EQ(books_form(), BooksForm::server);
    EXPECT_THAT(copied.server, testing::HasSubstr("database "));
    ASSERT_EQ(copied.row_counts.size(), database_tables.size());

    const std::vector<Rows> on_server = every_table();
    for (std::size_t index = 0; index < database_tables.size(); ++index) {
        SCOPED_TRACE(database_tables[index].name);
        EXPECT_EQ(copied.row_counts[index].second, static_cast<std::int64_t>(in_file[index].size()));
        if (database_tables[index].name == "Journal") {
            ASSERT_EQ(on_server[index].size(), in_file[index].size() + 1);
            EXPECT_EQ(Rows(on_server[index].begin(), on_server[index].end() - 1), in_file[index]);
            const Row& entry = on_server[index].back();
            EXPECT_EQ(entry[0], Value{journal_in_file + 1});
            EXPECT_EQ(entry[4], Value{std::string("Database Copied")});
            EXPECT_EQ(entry[5], Value{std::string("Database.db")});
        } else {
            EXPECT_EQ(on_server[index], in_file[index]);
        }
    }
    EXPECT_EQ(in_file[1].back()[6], on_server[1].back()[6]);  // the picture, 257 bytes with its zeros

    const Outcome<PurchaseDone> next =
        purchase_item({.buyer = Buyer::user, .username = "ann", .item_identifier = 1, .quantity = 1});
    ASSERT_TRUE(std::holds_alternative<PurchaseDone>(next));
    EXPECT_EQ(std::get<PurchaseDone>(next).history_identifier, newest_ + 1);
    append_notifications("ann", 2, std::string("hello"));
    EXPECT_GT(query_value(R"sql(SELECT MAX("ID") FROM Notifications)sql"), in_file[2].back()[0]);
}

// What the copy refuses leaves the server's books as they were: rows already there (a counter already
// selling on them), and a copy that does not come out as the file holds it (here a rule on the server
// that changes a balance as it is written) are found before the commit.
TEST_F(CopyToServer, RefusesBooksThatHoldRowsOrACopyThatDoesNotAgreeWritingNothing) {
    SKIP_WITHOUT_TEST_SERVER();
    const struct {
        const char* change;
        const char* refusal;
    } cases[] = {
        {R"sql(INSERT INTO "Users" ("First Name", "Last Name", "Username", "Password") VALUES ('C', 'D', 'cy', 'x'))sql",
         "already holds rows in \"Users\"; the books are copied only into books that hold none"},
        {R"sql(CREATE FUNCTION shift() RETURNS trigger LANGUAGE plpgsql AS
'BEGIN NEW."Balance" := NEW."Balance" + 0.01; RETURN NEW; END';
CREATE TRIGGER shift BEFORE INSERT ON "Users" FOR EACH ROW EXECUTE FUNCTION shift())sql",
         "the balances of \"Users\" differ; nothing was written"},
        {R"sql(CREATE FUNCTION skip() RETURNS trigger LANGUAGE plpgsql AS
'BEGIN IF NEW."ID" = 1 THEN RETURN NULL; END IF; RETURN NEW; END';
CREATE TRIGGER skip BEFORE INSERT ON "History" FOR EACH ROW EXECUTE FUNCTION skip())sql",
         "\"History\" holds 1 rows there and 2 here; nothing was written"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.change);
        choose_books_server(url_);
        execute_sql(test.change);
        const std::int64_t users = value_whole_number(query_value(R"sql(SELECT COUNT(*) FROM "Users")sql"));
        const std::int64_t journal =
            value_whole_number(query_value(R"sql(SELECT COUNT(*) FROM "Journal")sql"));
        expect_failure<std::runtime_error>([&] { copy_database_to_server(url_); }, test.refusal);
        EXPECT_EQ(query_value(R"sql(SELECT COUNT(*) FROM "Users")sql"), Value{users});
        EXPECT_EQ(query_value(R"sql(SELECT COUNT(*) FROM "Journal")sql"), Value{journal});
        EXPECT_EQ(query_value(R"sql(SELECT COUNT(*) FROM "History")sql"), Value{std::int64_t{0}});
        execute_sql(R"sql(DELETE FROM "Users"; DROP TRIGGER IF EXISTS shift ON "Users";
DROP TRIGGER IF EXISTS skip ON "History")sql");
    }
}

// A database where --init-server made nothing is named, and so is a file that is not there.
TEST_F(CopyToServer, RefusesADatabaseWithoutBooksOrAMissingFile) {
    SKIP_WITHOUT_TEST_SERVER();
    const std::string bare_schema = "tuckbook_test_copy_bare_" + std::to_string(::getpid());
    choose_books_server(url_);
    execute_sql("CREATE SCHEMA " + bare_schema);
    expect_failure<std::runtime_error>(
        [&] { copy_database_to_server(test_server_url_in(*test_server_url(), bare_schema)); },
        "holds no books of this program: make them once with tuckbook --init-server URL");
    choose_books_server(url_);
    execute_sql("DROP SCHEMA " + bare_schema);
    fs::remove(database_path());
    expect_failure<std::runtime_error>([&] { copy_database_to_server(url_); }, "Database.db does not exist");
    EXPECT_EQ(query_value(R"sql(SELECT COUNT(*) FROM "Journal")sql"), Value{std::int64_t{0}});
}
