#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/data_root.h"
#include "entry/password_attempts.h"

namespace {

constexpr std::int64_t second = 1000;
using Verdict = PasswordAnswer::Verdict;

class PasswordAttempts : public testing::Test {
  protected:
    void SetUp() override {
        init_directory();
        init_attempts();
        set_clock();
    }
    void set_clock() {
        set_attempt_clock([this] { return now; });
    }
    // A check that counts how often the password itself was looked at.
    PasswordAnswer attempt(const std::string& typed) {
        return check_password_attempt("user:alice", typed, [this](const std::string& password) {
            ++checked;
            return password == "secret";
        });
    }

    std::int64_t now = std::int64_t{1'750'000'000} * second;
    int checked = 0;
};

}  // namespace

TEST_F(PasswordAttempts, WrongTriesInARowPauseTheNextOnesAcrossRestarts) {
    struct Try {
        std::int64_t later_ms;  // on the clock since the try before
        bool restart_before;
        std::string typed;
        Verdict verdict;
        std::int64_t wait_seconds;
        std::int64_t failures_after;
    };
    const std::vector<Try> tries{
        // The first three tries cost nothing.
        {0, false, "guess 1", Verdict::wrong, 0, 1},
        {0, false, "guess 2", Verdict::wrong, 0, 2},
        {0, false, "guess 3", Verdict::wrong, 0, 3},
        // Now the right password waits too, and is neither checked nor a reset.
        {0, false, "secret", Verdict::wait, 1, 3},
        {999, true, "secret", Verdict::wait, 1, 3},
        {1, false, "guess 4", Verdict::wrong, 0, 4},
        // A wrong try during the pause is not counted either.
        {999, false, "guess 5", Verdict::wait, 2, 4},
        {1001, true, "guess 5", Verdict::wrong, 0, 5},
        {3 * second, false, "secret", Verdict::wait, 1, 5},
        // An empty password is no guess: it waits out nothing and adds nothing.
        {second, true, "", Verdict::wrong, 0, 5},
        // The right password once the pause is over starts the count again.
        {0, false, "secret", Verdict::accepted, 0, 0},
        {0, false, "guess 6", Verdict::wrong, 0, 1},
    };
    for (std::size_t index = 0; index < tries.size(); ++index) {
        const Try& t = tries[index];
        SCOPED_TRACE("try " + std::to_string(index + 1) + ": \"" + t.typed + "\"");
        now += t.later_ms;
        if (t.restart_before) {
            reset_data_state();
            set_clock();
        }
        const int checked_before = checked;
        const PasswordAnswer answer = attempt(t.typed);
        EXPECT_EQ(answer.verdict, t.verdict);
        EXPECT_EQ(answer.wait_seconds, t.wait_seconds);
        EXPECT_EQ(checked - checked_before, t.verdict == Verdict::wait ? 0 : 1);
        EXPECT_EQ(get_failed_attempts("user:alice").failures, t.failures_after);
    }
}

namespace {

// Log-ins as the Welcome window makes them, each under a username of its own unless told otherwise, so
// that only the counter's count can pause them.
class CounterAttempts : public PasswordAttempts {
  protected:
    PasswordAnswer log_in(const std::string& username, const std::string& typed) {
        return check_password_attempt(user_log_in_counts(username), typed,
                                      [this, &username](const std::string& p) {
                                          ++checked;
                                          return username == "alice" && p == "secret";
                                      });
    }
    PasswordAnswer guess() { return log_in("name " + std::to_string(guesses++), "guess"); }
    int guesses = 0;
};

}  // namespace

TEST_F(CounterAttempts, TenWrongLogInsUnderAnyNamesThenEachWaitsTwiceAsLongUpToTheCap) {
    for (int free = 0; free < 10; ++free) {
        const PasswordAnswer answer = guess();
        ASSERT_EQ(answer.verdict, Verdict::wrong) << "free guess " << free + 1;
    }
    for (const std::int64_t wait : {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 900, 900}) {
        SCOPED_TRACE(std::to_string(wait) + " s");
        // Any name waits, the right password of another user included, and it is not even checked.
        const int checked_before = checked;
        PasswordAnswer answer = log_in("alice", "secret");
        EXPECT_EQ(answer.verdict, Verdict::wait);
        EXPECT_EQ(answer.wait_seconds, wait);
        now += wait * second - 1;
        EXPECT_EQ(guess().wait_seconds, 1);
        EXPECT_EQ(checked, checked_before);
        now += 1;
        reset_data_state();  // the count survives a restart
        set_clock();
        answer = guess();
        EXPECT_EQ(answer.verdict, Verdict::wrong);
    }
    EXPECT_EQ(get_failed_attempts(counter_attempt_subject).failures, 22);

    // A right log-in, once the wait is over, starts the counter's count again.
    now += 900 * second;
    EXPECT_EQ(log_in("alice", "secret").verdict, Verdict::accepted);
    EXPECT_EQ(get_failed_attempts(counter_attempt_subject), FailedAttempts{});
    EXPECT_EQ(guess().verdict, Verdict::wrong);
    EXPECT_EQ(get_failed_attempts(counter_attempt_subject).failures, 1);
}

// The per-name count still pauses one username after three, while the counter's lets others through.
TEST_F(CounterAttempts, TheUsernamesOwnCountStillPausesItAlone) {
    for (int tried = 0; tried < 3; ++tried) {
        EXPECT_EQ(log_in("bob", "guess").verdict, Verdict::wrong);
    }
    EXPECT_EQ(log_in("bob", "guess").wait_seconds, 1);
    EXPECT_EQ(guess().verdict, Verdict::wrong);
    EXPECT_EQ(get_failed_attempts(user_attempt_subject("bob")).failures, 3);
    EXPECT_EQ(get_failed_attempts(counter_attempt_subject).failures, 4);
}

// A clock set back an hour after the last failure: the failure counts as made now, so the wait lasts what
// it says from here, not an hour more, and no wait shown is ever above fifteen minutes.
TEST_F(CounterAttempts, AClockSetBackNeverMakesAWaitLongerThanItSays) {
    for (int tried = 0; tried < 30; ++tried) {
        add_failed_attempt(std::string(counter_attempt_subject), now);
    }
    add_failed_attempt(user_attempt_subject("alice"), now + 10 * second);
    now -= 3600 * second;
    PasswordAnswer answer = log_in("alice", "secret");
    EXPECT_EQ(answer.verdict, Verdict::wait);
    EXPECT_EQ(answer.wait_seconds, 900);
    now += 899 * second;
    answer = guess();
    EXPECT_EQ(answer.verdict, Verdict::wait);
    EXPECT_EQ(answer.wait_seconds, 1);
    now += second;
    EXPECT_EQ(log_in("alice", "secret").verdict, Verdict::accepted);
    EXPECT_EQ(get_failed_attempts(counter_attempt_subject), FailedAttempts{});
}
