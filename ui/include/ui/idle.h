// The idle log-out: a window left without any key or mouse input for its limit gives the idle_timeout
// event (ui/window.h), so a tab is not left open for the next person at the counter. The limit in force is
// process-wide: a popup opened over a timed window waits under the same limit, and once one window has
// timed out every timed window and popup read next times out at once, until the next input.
#pragma once

#include <chrono>
#include <optional>

namespace ui {

using IdleTime = std::optional<std::chrono::duration<double>>;  // none: never times out

// Puts a limit in force for its lifetime and restores the one before it.
class IdleLimit {
  public:
    explicit IdleLimit(IdleTime limit);
    ~IdleLimit();
    IdleLimit(const IdleLimit&) = delete;
    IdleLimit& operator=(const IdleLimit&) = delete;

  private:
    IdleTime previous_;
};

// A key or mouse event reached the program: the idle time starts again and a timeout is over.
void note_input();
// true once the limit in force has passed since the last input, and from then on until the next input.
bool is_idle_time_up();
// How long until the limit in force passes; none when no limit is in force.
IdleTime idle_time_left();

// The test driver's clock: stopped at its current time until advanced by hand; std::nullopt for the
// real clock again.
void stop_idle_clock(bool stopped);
void advance_idle_clock(std::chrono::duration<double> time);

// A fresh process's state: no limit, the real clock, the last input now.
void reset_idle_state();

}  // namespace ui
