#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "data/data.h"
#include "data/data_root.h"
#include "data_fixture.h"

namespace {

constexpr std::int64_t second = 1000;
constexpr std::int64_t start = std::int64_t{1'750'000'000} * second;

class Attempts : public DataStore {
  protected:
    void SetUp() override {
        DataStore::SetUp();
        init_attempts();
    }
};

}  // namespace

TEST_F(Attempts, TheCountAndItsTimeAreKeptInTheDatabase) {
    for (std::int64_t failure = 0; failure < 5; ++failure) {
        add_failed_attempt("admin", start + failure * second);
    }
    // What a new start has: the process state gone, only the database file left.
    reset_data_state();
    EXPECT_EQ(get_failed_attempts("admin"),
              (FailedAttempts{.failures = 5, .last_failure_ms = start + 4 * second}));
}

TEST_F(Attempts, EachSubjectCountsAloneAndNoneIsStoredInTheClear) {
    for (const char* subject : {"user:alice", "user:alice", "user:Alice", "admin"}) {
        add_failed_attempt(subject, start);
    }
    EXPECT_EQ(get_failed_attempts("user:alice").failures, 2);
    EXPECT_EQ(get_failed_attempts("user:Alice").failures, 1);  // usernames are told apart by case
    EXPECT_EQ(get_failed_attempts("admin").failures, 1);
    EXPECT_EQ(get_failed_attempts("user:admin"), FailedAttempts{});

    clear_failed_attempts("user:alice");
    EXPECT_EQ(get_failed_attempts("user:alice"), FailedAttempts{});
    EXPECT_EQ(get_failed_attempts("user:Alice").failures, 1);
    EXPECT_EQ(get_data_table("Attempts").size(), 2U);

    const std::string file = read_text_file(database_path());
    for (const char* clear : {"alice", "Alice", "admin", "user:"}) {
        EXPECT_EQ(file.find(clear), std::string::npos) << clear;
    }
}

TEST_F(Attempts, TheClockCanBeSetAndTheResetGivesTheSystemClockBack) {
    set_attempt_clock([] { return std::int64_t{42}; });
    EXPECT_EQ(attempt_clock_ms(), 42);
    reset_data_state();
    const std::int64_t system = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
    EXPECT_NEAR(static_cast<double>(attempt_clock_ms()), static_cast<double>(system), 60'000.0);
}
