#include "forms/attempt_rules.h"

#include <algorithm>

namespace forms {

std::int64_t attempt_wait_ms(std::int64_t failures, std::int64_t free_tries) {
    if (failures < free_tries) {
        return 0;
    }
    // 2^10 seconds is past the cap already; stopping the shift there keeps it clear of overflow.
    const std::int64_t doublings = std::min<std::int64_t>(failures - free_tries, 10);
    return std::min((std::int64_t{1} << doublings) * 1000, longest_attempt_wait_ms);
}

AttemptGate check_attempt(std::int64_t failures, std::int64_t last_failure_ms, std::int64_t now_ms,
                          std::int64_t free_tries) {
    const std::int64_t wait = attempt_wait_ms(failures, free_tries);
    if (wait == 0) {
        return {};
    }
    // Worked out as the time since the last failure, so a clock set back counts as no time passed; the
    // difference is taken unsigned, which holds it whatever a hand-edited database stored.
    const std::uint64_t waited = now_ms < last_failure_ms ? 0
                                                          : static_cast<std::uint64_t>(now_ms) -
                                                                static_cast<std::uint64_t>(last_failure_ms);
    if (waited >= static_cast<std::uint64_t>(wait)) {
        return {};
    }
    const std::int64_t left = wait - static_cast<std::int64_t>(waited);
    return {.may_try = false, .seconds_left = (left + 999) / 1000};
}

}  // namespace forms
