// Shared set-up for the data store tests: a fresh Data/ folder with the four tables, and small helpers
// that reach the database directly where going through the store would hide what is being checked.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/data.h"
#include "data/database.h"

class DataStore : public testing::Test {
  protected:
    void SetUp() override {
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
