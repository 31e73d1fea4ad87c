// How long a password must wait after wrong tries in a row, so that guessing at the keyboard gets slow.
#pragma once

#include <cstdint>

namespace forms {

// Wrong tries in a row that cost nothing: of one password, and of the log-ins at the counter whatever
// usernames they name. Each one after them doubles the wait, up to fifteen minutes.
inline constexpr std::int64_t free_attempts = 3;
inline constexpr std::int64_t free_counter_attempts = 10;
inline constexpr std::int64_t longest_attempt_wait_ms = std::int64_t{15} * 60 * 1000;

// The wait before the next try after `failures` wrong tries in a row: none for the first `free_tries`,
// then 2^(failures - free_tries) seconds, never more than fifteen minutes.
std::int64_t attempt_wait_ms(std::int64_t failures, std::int64_t free_tries = free_attempts);

struct AttemptGate {
    bool may_try = true;
    std::int64_t seconds_left = 0;  // while it may not: the wait still to go, in whole seconds rounded up
    bool operator==(const AttemptGate&) const = default;
};

// Whether a password may be tried at `now_ms`, after `failures` wrong tries in a row, the last at
// `last_failure_ms` (both milliseconds of the wall clock). A last failure after `now_ms` (a clock set back)
// counts as now, so the wait left is never more than the wait itself.
AttemptGate check_attempt(std::int64_t failures, std::int64_t last_failure_ms, std::int64_t now_ms,
                          std::int64_t free_tries = free_attempts);

}  // namespace forms
