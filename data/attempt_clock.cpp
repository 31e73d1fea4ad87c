/*
 * Gives the time in milliseconds since the epoch, from the system clock unless a replacement is
 * set; setting an empty function brings the system clock back.
 */
#include <chrono>
#include <utility>

#include "data/data.h"

namespace {

std::function<std::int64_t()>& test_clock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

}  // namespace

std::int64_t attempt_clock_ms() {
    if (test_clock()) {
        return test_clock()();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void set_attempt_clock(std::function<std::int64_t()> clock) {
    test_clock() = std::move(clock);
}
