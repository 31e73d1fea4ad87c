#include "ui/idle.h"

namespace ui {

namespace {

using Clock = std::chrono::steady_clock;

struct IdleState {
    IdleTime limit;
    std::optional<Clock::time_point> stopped_clock;
    Clock::time_point last_input = Clock::now();
    bool timed_out = false;
};

IdleState& state() {
    static IdleState idle;
    return idle;
}

Clock::time_point now() {
    return state().stopped_clock.value_or(Clock::now());
}

}  // namespace

IdleLimit::IdleLimit(IdleTime limit) : previous_(state().limit) {
    state().limit = limit;
}

IdleLimit::~IdleLimit() {
    state().limit = previous_;
}

void note_input() {
    state().last_input = now();
    state().timed_out = false;
}

IdleTime idle_time_left() {
    if (!state().limit) {
        return std::nullopt;
    }
    const std::chrono::duration<double> idle = now() - state().last_input;
    return *state().limit - idle;
}

bool is_idle_time_up() {
    if (!state().timed_out) {
        const IdleTime left = idle_time_left();
        state().timed_out = left && left->count() <= 0;
    }
    return state().timed_out;
}

void stop_idle_clock(bool stopped) {
    state().stopped_clock = stopped ? std::optional(Clock::now()) : std::nullopt;
}

void advance_idle_clock(std::chrono::duration<double> time) {
    if (state().stopped_clock) {
        *state().stopped_clock += std::chrono::duration_cast<Clock::duration>(time);
    }
}

void reset_idle_state() {
    state() = IdleState{};
}

}  // namespace ui
