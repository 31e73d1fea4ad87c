// Shared set-up for the data store tests: a fresh Data/ folder with the four tables, and small helpers
// that reach the database directly where going through the store would hide what is being checked.
//
// With TUCKBOOK_TEST_DATABASE_URL naming a PostgreSQL server (scripts/start-test-postgres.sh starts one),
// the books of these fixtures are on that server instead, each test in a fresh schema of its own made by
// init_server and dropped when the test ends; without it they are the file only.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "data/books_server.h"
#include "data/data.h"
#include "data/database.h"

// The tests' server, or none.
inline std::optional<std::string> test_server_url() {
    const char* url = std::getenv("TUCKBOOK_TEST_DATABASE_URL");
    if (url == nullptr || *url == '\0') {
        return std::nullopt;
    }
    return std::string(url);
}

inline bool on_test_server() {
    return test_server_url().has_value();
}

// A test of the server's own behaviour is skipped where no test server is given.
#define SKIP_WITHOUT_TEST_SERVER()                                                                    \
    if (!on_test_server()) {                                                                          \
        GTEST_SKIP()                                                                                  \
            << "needs a server: set TUCKBOOK_TEST_DATABASE_URL (see scripts/start-test-postgres.sh)"; \
    }

namespace test_server_detail {
inline std::string& schema() {
    static std::string name;
    return name;
}
inline std::string& url() {
    static std::string text;
    return text;
}
}  // namespace test_server_detail

// The server's connection string with the schema as the only one on the search path.
inline std::string test_server_url_in(const std::string& base, const std::string& schema) {
    if (base.starts_with("postgres")) {
        return base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
    }
    return base + " options='-csearch_path=" + schema + "'";
}

// A fresh schema on the tests' server holding the program's tables, chosen for every later connection;
// its connection string, or none without a server. With `in_settings`, the settings file names it as a
// counter's would (made first with its defaults), so that the start chooses it.
inline std::optional<std::string> use_test_server(bool in_settings = false) {
    const std::optional<std::string> base = test_server_url();
    if (!base) {
        return std::nullopt;
    }
    static std::atomic<int> count{0};
    std::string& schema = test_server_detail::schema();
    schema = "tuckbook_test_" + std::to_string(::getpid()) + "_" + std::to_string(++count);
    choose_books_server(*base);
    {
        Connection connection;
        connection.execute(("CREATE SCHEMA " + schema).c_str());
    }
    const std::string url = test_server_url_in(*base, schema);
    test_server_detail::url() = url;
    init_server(url);
    if (in_settings) {
        init_directory();
        init_settings();
        set_value_settings({{std::string(database_url_setting), SettingValue{url}}});
    }
    return url;
}

// Drops the schema use_test_server made, if it made one, and goes back to the file.
inline void drop_test_server() {
    std::string& schema = test_server_detail::schema();
    const std::optional<std::string> base = test_server_url();
    if (schema.empty() || !base) {
        return;
    }
    choose_books_server(*base);
    {
        Connection connection;
        connection.execute(("DROP SCHEMA IF EXISTS " + schema + " CASCADE").c_str());
    }
    schema.clear();
    choose_books_server(std::nullopt);
}

// What a new start has: the process state gone, only the books left (on the test's server, if it has one).
inline void start_afresh() {
    reset_data_state();
    if (!test_server_detail::schema().empty()) {
        choose_books_server(test_server_detail::url());
    }
}

// A test of the file's own form, which has no counterpart on the server.
#define SKIP_ON_TEST_SERVER()                                            \
    if (on_test_server()) {                                              \
        GTEST_SKIP() << "of the SQLite file only: run without a server"; \
    }

class DataStore : public testing::Test {
  protected:
    void TearDown() override { drop_test_server(); }
    void SetUp() override {
        use_test_server();
        init_directory();
        init_users();
        init_items();
        init_notifications();
        init_history();
        init_journal();
    }
};

inline void execute_sql(const std::string& sql) {
    Connection connection;
    connection.execute(sql.c_str());
}

inline Value query_value(const std::string& sql) {
    Connection connection;
    Statement statement = connection.prepare(sql);
    EXPECT_TRUE(statement.step()) << sql;
    return statement.column(0);
}

// A user without the slow password hash; the password column holds a plain text.
inline void insert_user(const std::string& username, double balance = 0.0, const std::string& first = "First",
                        const std::string& last = "Last") {
    Connection connection;
    Statement statement = connection.prepare(
        R"sql(INSERT INTO Users ("First Name", "Last Name", "Username", "Password", "Balance")
              VALUES (?1, ?2, ?3, 'plain', ?4))sql");
    statement.bind(1, first);
    statement.bind(2, last);
    statement.bind(3, username);
    statement.bind(4, balance);
    statement.step();
}

// Another counter: a connection of its own to the same books, outside any transaction open here, as a
// second program would have (on the server, another thread's). Runs the statements, or reads the first
// value of the first row of a query.
namespace test_server_detail {
template <typename Work>
auto on_another_connection(Work&& work) {
    std::exception_ptr failure;
    decltype(work()) result{};
    std::thread other([&] {
        try {
            result = work();
        } catch (...) {
            failure = std::current_exception();
        }
        close_database();
    });
    other.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return result;
}
}  // namespace test_server_detail

inline void another_counter_execute(const std::string& sql) {
    if (books_form() == BooksForm::server) {
        test_server_detail::on_another_connection([&] {
            Connection connection;
            connection.execute(sql.c_str());
            return 0;
        });
        return;
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database_path().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> other(raw, &sqlite3_close);
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(other.get(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
}

inline Value another_counter_value(const std::string& sql) {
    if (books_form() == BooksForm::server) {
        return test_server_detail::on_another_connection([&] {
            Connection connection;
            Statement statement = connection.prepare(sql);
            EXPECT_TRUE(statement.step()) << sql;
            return statement.column(0);
        });
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2(database_path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> database(raw, sqlite3_close_v2);
    Statement statement(database.get(), sql);
    EXPECT_TRUE(statement.step()) << sql;
    return statement.column(0);
}

// Every INSERT or UPDATE (`event`) of the table refused with "disk full", as a full disk would refuse it,
// until stop_refusing_writes.
inline void refuse_writes(const std::string& table, const std::string& event) {
    if (books_form() == BooksForm::server) {
        execute_sql(R"sql(CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS
'BEGIN RAISE EXCEPTION ''disk full''; END')sql");
        execute_sql("CREATE TRIGGER refuse BEFORE " + event + " ON \"" + table +
                    "\" FOR EACH ROW EXECUTE FUNCTION refuse()");
        return;
    }
    execute_sql("CREATE TRIGGER refuse BEFORE " + event + " ON \"" + table +
                "\" BEGIN SELECT RAISE(ABORT, 'disk full'); END");
}

inline void stop_refusing_writes(const std::string& table) {
    execute_sql(books_form() == BooksForm::server ? "DROP TRIGGER refuse ON \"" + table + "\""
                                                  : std::string("DROP TRIGGER refuse"));
}

inline std::string read_text_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

inline void write_text_file(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

// Runs the action and checks that it fails with this kind of error and a message that holds the fragment.
template <typename Error, typename Action>
void expect_failure(Action&& action, const std::string& fragment) {
    try {
        action();
        ADD_FAILURE() << "no failure; expected one that mentions " << fragment;
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(fragment));
    }
}
