#include <gtest/gtest.h>

#include <cstdint>

#include "forms/attempt_rules.h"

namespace {

constexpr std::int64_t second = 1000;
constexpr std::int64_t last = std::int64_t{1'700'000'000} * second;

}  // namespace

TEST(AttemptRules, WaitsDoubleAfterThreeWrongTriesUpToFifteenMinutes) {
    struct Case {
        std::int64_t failures;
        std::int64_t wait_seconds;
    };
    for (const Case& c :
         {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 1}, Case{4, 2}, Case{5, 4}, Case{12, 512},
          Case{13, 900}, Case{14, 900}, Case{64, 900}, Case{INT64_MAX, 900}, Case{-1, 0}}) {
        EXPECT_EQ(forms::attempt_wait_ms(c.failures), c.wait_seconds * second) << c.failures << " failures";
    }
    // The counter's count of log-ins under any username lets ten through before the same doubling.
    for (const Case& c :
         {Case{9, 0}, Case{10, 1}, Case{11, 2}, Case{19, 512}, Case{20, 900}, Case{INT64_MAX, 900}}) {
        EXPECT_EQ(forms::attempt_wait_ms(c.failures, forms::free_counter_attempts), c.wait_seconds * second)
            << c.failures << " failures at the counter";
    }
}

TEST(AttemptRules, ATryWaitsFromTheLastFailureWithTheSecondsLeftRoundedUp) {
    struct Case {
        std::int64_t failures;
        std::int64_t now;
        forms::AttemptGate gate;
    };
    const forms::AttemptGate open{};
    for (const Case& c : {
             Case{2, last, open},                                   // the third try is free
             Case{3, last, {.may_try = false, .seconds_left = 1}},  // the fourth waits a second
             Case{3, last + 999, {.may_try = false, .seconds_left = 1}},
             Case{3, last + second, open},
             Case{5, last + 1, {.may_try = false, .seconds_left = 4}},  // 3.999 s read as 4
             Case{5, last + 3 * second + 1, {.may_try = false, .seconds_left = 1}},
             Case{5, last + 4 * second, open},
             Case{20, last + 14 * 60 * second, {.may_try = false, .seconds_left = 60}},
             Case{20, last + 15 * 60 * second, open},
             // A clock set back by a day waits the wait itself, not a day more.
             Case{4, last - 24 * 3600 * second, {.may_try = false, .seconds_left = 2}},
         }) {
        EXPECT_EQ(forms::check_attempt(c.failures, last, c.now), c.gate)
            << c.failures << " failures, " << c.now - last << " ms after the last";
    }
    // Far-apart stored times do not overflow.
    EXPECT_EQ(forms::check_attempt(10, INT64_MIN, INT64_MAX), open);
    EXPECT_EQ(forms::check_attempt(10, INT64_MAX, INT64_MIN), (forms::AttemptGate{false, 128}));
}
