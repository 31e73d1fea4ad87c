#include <algorithm>

#include "ui/window.h"

void append_triggers(std::vector<std::string>& triggers, const std::string& trigger) {
    if (std::find(triggers.begin(), triggers.end(), trigger) == triggers.end()) {
        triggers.push_back(trigger);
    }
}
