// What the windows hear from outside the program: another writer's changes to what they show, and the
// failures of an action that the program reports and goes on after. The program says where they come from;
// the windows only handle books_changed by reading again what they show.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

#include "ui/key.h"

namespace ui {

// Handed to an open window by its waiting read once another writer changed what windows show; a window
// under a popup gets it when it reads again, once however many changes came meanwhile.
inline constexpr Event books_changed{"-BOOKS_CHANGED-"};

struct OutsideChanges {
    std::function<int()> socket;  // readable when a change may have come; -1 while there is none to watch
    std::function<bool()> take;   // whether one came; reads what waits, never blocks
};
// Watches them from now on, or (none) no more.
void watch_outside_changes(std::optional<OutsideChanges> watch);
// Takes what came and watches the socket as it is now: a waiting read does it before it sleeps.
void check_outside_changes();

// A failure of a window's handler that the program reports and goes on after, the window as it stood
// (the books out of reach for a moment). `moment` says how far the program's writes have come; `deal` is
// given the failure and the moment its handler began, and answers whether it dealt with it. Without a
// hook, or when it answers false, the failure goes on up.
struct FailureHook {
    std::function<std::uint64_t()> moment;
    std::function<bool(const std::exception& failure, std::uint64_t began)> deal;
};
void set_failure_hook(std::optional<FailureHook> hook);

// A window's loop runs each handler inside one: the moment it began, for deal_with_failure.
class HandlerRuns {
  public:
    HandlerRuns();
    ~HandlerRuns() = default;
    HandlerRuns(const HandlerRuns&) = delete;
    HandlerRuns& operator=(const HandlerRuns&) = delete;
    bool deal_with_failure(const std::exception& failure) const;

  private:
    std::uint64_t began_ = 0;
};

}  // namespace ui
