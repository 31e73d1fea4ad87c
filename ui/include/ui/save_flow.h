// The one way a form saves: its checks, the confirmation, the write and the report, always in this
// order. The checks raise the triggers that refuse the typed values or give the change to make; only a
// change is confirmed, only a confirmed change is written; the report then runs whatever happened, and
// the popups of the triggers raised by then follow it, in the order of the form's table of messages.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/popups.h"

namespace ui {

using Triggers = std::vector<names::Trigger>;

template <typename Change>
struct SaveSteps {
    // The change to make, or std::nullopt when the checks refused the form (their triggers raised).
    std::function<std::optional<Change>(Triggers& triggers)> check;
    // The question before the write; false writes nothing. Without one, a change is written at once.
    std::function<bool(const Change& change)> confirm{};
    // Writes the change (in one transaction, the caller's, when it writes more than one row) and raises
    // the trigger that tells how it went.
    std::function<void(const Change& change, Triggers& triggers)> write;
    // What follows in the window before the popups (the field given back, the list read again).
    std::function<void(const Triggers& triggers)> report{};
    // The form's messages, read once the write is done so that they can name what was written.
    std::function<std::vector<TriggerPopup>()> messages;
};

// Runs one Save; gives the triggers raised.
template <typename Change>
Triggers run_save(const SaveSteps<Change>& steps) {
    Triggers triggers;
    const std::optional<Change> change = steps.check(triggers);
    if (change && (!steps.confirm || steps.confirm(*change))) {
        steps.write(*change, triggers);
    }
    if (steps.report) {
        steps.report(triggers);
    }
    show_trigger_popups(triggers, steps.messages());
    return triggers;
}

}  // namespace ui
