// The loop every window and popup runs, written once. A window declares its way back, the events it
// handles and the keys bound to them; run() then goes through the two phases: the first read shows the
// window, the first pass binds the keys, runs the window's own first steps, centres it, waits from then on
// and plays "pop"; after that every event goes to its handler until one of them gives the window's result.
#pragma once

#include <Qt>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/idle.h"
#include "ui/outside_changes.h"
#include "ui/play_sound.h"
#include "ui/window.h"

namespace ui {

// Plays "tick", closes the window and gives its result: what most ways out of a window do.
template <typename Result>
std::optional<Result> leave(Window& window, Result result) {
    play_sound("tick");
    window.close();
    return std::optional<Result>(std::move(result));
}

template <typename Result>
class EventLoop {
  public:
    // A handler that may end the loop: std::nullopt goes on, a result closes the loop with it.
    using Ending = std::function<std::optional<Result>()>;
    using Step = std::function<void()>;

    explicit EventLoop(Window& window) : window_(window) {}

    // The way back: its button, the key bound to it and the title bar's close button run one handler.
    EventLoop& back(Event button, Qt::Key key, Ending handler) {
        bind(key, button);
        return add({button, close_attempted}, std::move(handler));
    }
    // The plain way back: "tick", the window closed, the result given.
    EventLoop& back_to(Event button, Qt::Key key, Result result) {
        return back(button, key, [&window = window_, result] { return leave(window, result); });
    }

    // An event whose handler may end the loop; with a key, the key raises the event window-wide.
    EventLoop& ends_on(Event event, Ending handler) { return add({event}, std::move(handler)); }
    EventLoop& ends_on(Event event, Qt::Key key, Ending handler) {
        bind(key, event);
        return ends_on(event, std::move(handler));
    }

    // The window times out when idle: after the idle limit in force without input (or at once when a
    // popup over the window timed out), the handler runs; a popup gives its cancel result there.
    EventLoop& on_idle(Ending handler) {
        window_.time_out_when_idle();
        return ends_on(idle_timeout, std::move(handler));
    }
    // The same with the window's own limit, in force while the loop runs and so over its popups too.
    EventLoop& on_idle(IdleTime limit, Ending handler) {
        idle_limit_ = limit;
        return on_idle(std::move(handler));
    }
    // The log-out of a window left idle: "tick", the window closed, the result given.
    EventLoop& leaves_when_idle(IdleTime limit, Result result) {
        return on_idle(limit, [&window = window_, result] { return leave(window, result); });
    }

    // An event whose handler never ends the loop.
    EventLoop& on(std::initializer_list<Event> events, Step handler) {
        return add(std::vector<Event>(events), [handler = std::move(handler)]() -> std::optional<Result> {
            handler();
            return std::nullopt;
        });
    }
    EventLoop& on(Event event, Step handler) { return on({event}, std::move(handler)); }
    EventLoop& on(Event event, Qt::Key key, Step handler) {
        bind(key, event);
        return on(event, std::move(handler));
    }

    // A key bound in the first pass without a handler of its own here (its event is handled above).
    EventLoop& bind(Qt::Key key, Event event) {
        bindings_.emplace_back(key, event);
        return *this;
    }
    // The window's own first steps, after its keys are bound and before it is centred (the focus, say).
    EventLoop& first_pass(Step step) {
        first_steps_.push_back(std::move(step));
        return *this;
    }
    // What follows the "pop" of the first pass (a popup's own sound, the notifications of a Store).
    EventLoop& after_shown(Step step) {
        shown_steps_.push_back(std::move(step));
        return *this;
    }

    Result run() {
        std::optional<IdleLimit> limit;
        if (idle_limit_) {
            limit.emplace(*idle_limit_);
        }
        for (;;) {
            const Event event = window_.read();
            if (const Handler* handler = find(event)) {
                std::optional<Result> result;
                const HandlerRuns runs;
                try {
                    result = (*handler)();
                } catch (const std::exception& failure) {
                    // Reported, and the window goes on as it stood (the books out of reach for a moment).
                    if (!runs.deal_with_failure(failure)) {
                        throw;
                    }
                    continue;
                }
                if (result) {
                    return std::move(*result);
                }
                if (event == idle_timeout) {  // it would come again at once
                    throw std::logic_error("A window's idle handler did not end its loop.");
                }
                continue;
            }
            if (window_.first_pass()) {
                run_first_pass();
            }
        }
    }

  private:
    using Handler = Ending;
    struct Entry {
        std::vector<Event> events;
        Handler handler;
    };

    EventLoop& add(std::vector<Event> events, Handler handler) {
        for (Event event : events) {
            if (event == no_event || find(event) != nullptr) {
                throw std::logic_error("An event of a window's loop is empty or handled twice: \"" +
                                       std::string(event.text()) + "\".");
            }
        }
        entries_.push_back({std::move(events), std::move(handler)});
        return *this;
    }

    const Handler* find(Event event) const {
        for (const Entry& entry : entries_) {
            for (Event known : entry.events) {
                if (known == event) {
                    return &entry.handler;
                }
            }
        }
        return nullptr;
    }

    void run_first_pass() {
        for (const auto& [key, event] : bindings_) {
            window_.bind(key, event);
        }
        for (const Step& step : first_steps_) {
            step();
        }
        ::finish_first_pass(window_);
        for (const Step& step : shown_steps_) {
            step();
        }
    }

    Window& window_;
    std::vector<Entry> entries_;
    std::vector<std::pair<Qt::Key, Event>> bindings_;
    std::vector<Step> first_steps_;
    std::vector<Step> shown_steps_;
    std::optional<IdleTime> idle_limit_;  // none: the limit already in force applies
};

}  // namespace ui
