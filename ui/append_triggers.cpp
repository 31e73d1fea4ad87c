/*
 * Appends a trigger to the caller's list unless an equal one is present.
 */
#include <algorithm>

#include "ui/window.h"

void append_triggers(std::vector<names::Trigger>& triggers, names::Trigger trigger) {
    if (std::find(triggers.begin(), triggers.end(), trigger) == triggers.end()) {
        triggers.push_back(trigger);
    }
}
