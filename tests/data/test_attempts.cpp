#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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
    // What a new start has: the process state gone, only the books left.
    start_afresh();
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

// The key is keyed with a secret of the database's own: the same username gives another key in another
// database, and neither is the plain hash of what was typed, which anyone could recompute from a guess.
TEST_F(Attempts, TheSameSubjectIsKeyedDifferentlyInEachDatabase) {
    const auto stored_key = [] {
        add_failed_attempt("user:alice", start);
        const Rows rows = get_data_table("Attempts");
        EXPECT_EQ(rows.size(), 1U);
        return std::get<std::string>(rows.at(0).at(0));
    };
    const std::string first = stored_key();
    if (on_test_server()) {
        drop_test_server();
        use_test_server();
    } else {
        std::filesystem::remove_all(data_root());
        init_directory();
    }
    init_attempts();
    const std::string second = stored_key();
    EXPECT_NE(first, second);

    std::array<unsigned char, crypto_generichash_BYTES> plain{};
    const std::string subject = "user:alice";
    crypto_generichash(plain.data(), plain.size(), reinterpret_cast<const unsigned char*>(subject.data()),
                       subject.size(), nullptr, 0);
    std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), plain.data(), plain.size());
    for (const std::string& key : {first, second}) {
        EXPECT_EQ(key.size(), 64U);
        EXPECT_NE(key, hex.data());
    }
    EXPECT_EQ(get_failed_attempts("user:alice").failures, 1);
}

// Rows from before the secret were keyed with the plain hash: they count for nothing, and they are removed
// in the transaction that makes the secret, with the first wrong try after it.
TEST_F(Attempts, RowsKeyedWithoutTheSecretAreRemovedWhenItIsMade) {
    execute_sql(R"sql(INSERT INTO Attempts ("Key", "Failures", "Last Failure")
                      VALUES ('6f6c64206b6579', 40, 1), ('6f6c64206b6580', 3, 2))sql");
    EXPECT_EQ(get_failed_attempts("admin"), FailedAttempts{});
    clear_failed_attempts("admin");  // no secret yet: nothing to clear, and none is made
    EXPECT_TRUE(get_data_table("Attempt Secret").empty());
    EXPECT_EQ(get_data_table("Attempts").size(), 2U);

    add_failed_attempt("admin", start);
    EXPECT_EQ(get_data_table("Attempt Secret").size(), 1U);
    EXPECT_EQ(get_data_table("Attempts").size(), 1U);
    EXPECT_EQ(get_failed_attempts("admin"), (FailedAttempts{.failures = 1, .last_failure_ms = start}));
}

// Several counts of one try are stored together, and a clock set back is settled on every row.
TEST_F(Attempts, SeveralSubjectsAreCountedAndClearedTogether) {
    const std::vector<std::string> both{"user:alice", "counter"};
    add_failed_attempt(both, start);
    add_failed_attempt(std::vector<std::string>{"counter"}, start + second);
    EXPECT_EQ(get_failed_attempts("user:alice"), (FailedAttempts{.failures = 1, .last_failure_ms = start}));
    EXPECT_EQ(get_failed_attempts("counter"),
              (FailedAttempts{.failures = 2, .last_failure_ms = start + second}));

    clamp_failed_attempts(start + second / 2);
    EXPECT_EQ(get_failed_attempts("user:alice").last_failure_ms, start);
    EXPECT_EQ(get_failed_attempts("counter").last_failure_ms, start + second / 2);

    // A failure in the middle takes the whole try back.
    refuse_writes("Attempts", "UPDATE");
    EXPECT_THROW(add_failed_attempt(std::vector<std::string>{"user:bob", "counter"}, start), DatabaseError);
    stop_refusing_writes("Attempts");
    EXPECT_EQ(get_failed_attempts("user:bob"), FailedAttempts{});
    EXPECT_EQ(get_failed_attempts("counter").failures, 2);

    clear_failed_attempts(both);
    EXPECT_TRUE(get_data_table("Attempts").empty());
}
