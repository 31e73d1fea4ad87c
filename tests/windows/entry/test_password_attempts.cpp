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
