/*
 * Keeps one process-wide watch for outside changes and passes what it takes on as a mark on the
 * open windows. check_outside_changes polls the watch and keeps a notifier matched to its socket,
 * so changes are also taken between checks while events are processed. The failure hook is
 * separate state: HandlerRuns notes its moment when constructed and hands that back with a
 * failure.
 */
#include "ui/outside_changes.h"

#include <QSocketNotifier>
#include <memory>
#include <utility>

#include "ui/window_internal.h"

namespace ui {

namespace {

struct Watched {
    std::optional<OutsideChanges> watch;
    std::unique_ptr<QSocketNotifier> notifier;  // wakes a sleeping read when the socket is readable
    int socket = -1;
};

Watched& watched() {
    static Watched state;
    return state;
}

std::optional<FailureHook>& failure_hook() {
    static std::optional<FailureHook> hook;
    return hook;
}

void take_changes() {
    Watched& state = watched();
    if (state.watch && state.watch->take()) {
        for (Window* window : open_windows()) {
            window->mark_outside_change();
        }
    }
}

}  // namespace

void watch_outside_changes(std::optional<OutsideChanges> watch) {
    Watched& state = watched();
    state.notifier.reset();
    state.socket = -1;
    state.watch = std::move(watch);
}

void check_outside_changes() {
    Watched& state = watched();
    if (!state.watch) {
        return;
    }
    take_changes();
    const int socket = state.watch->socket();
    // A disabled notifier is replaced even when the number is unchanged, since a new connection
    // can be given the same descriptor.
    if (socket == state.socket && (state.notifier == nullptr || state.notifier->isEnabled())) {
        return;
    }
    state.notifier.reset();
    state.socket = socket;
    if (socket < 0) {
        return;
    }
    state.notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    QObject::connect(state.notifier.get(), &QSocketNotifier::activated, [] {
        take_changes();
        // Read to its end, or closed: the next check watches what the socket is then.
        Watched& now = watched();
        if (now.watch && now.watch->socket() != now.socket) {
            // Only disabled: deleting it here would destroy the sender inside its own signal. The
            // next check replaces it.
            now.notifier->setEnabled(false);
        }
    });
}

void set_failure_hook(std::optional<FailureHook> hook) {
    failure_hook() = std::move(hook);
}

HandlerRuns::HandlerRuns() : began_(failure_hook() ? failure_hook()->moment() : 0) {}

bool HandlerRuns::deal_with_failure(const std::exception& failure) const {
    // Copied: what it does may set another.
    const std::optional<FailureHook> hook = failure_hook();
    return hook && hook->deal(failure, began_);
}

}  // namespace ui
