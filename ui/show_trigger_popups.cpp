/*
 * Shows a popup for each entry of popups whose trigger was raised. The triggers are checked first,
 * so one without a message throws before any popup appears.
 */
#include <algorithm>
#include <stdexcept>
#include <string>

#include "ui/popups.h"

void show_trigger_popups(const std::vector<names::Trigger>& triggers,
                         const std::vector<TriggerPopup>& popups) {
    for (const names::Trigger trigger : triggers) {
        if (std::none_of(popups.begin(), popups.end(),
                         [trigger](const TriggerPopup& popup) { return popup.trigger == trigger; })) {
            throw std::logic_error("The trigger " + std::string(trigger.text()) +
                                   " was raised, but its form has no message for it.");
        }
    }
    // The order is that of popups, not of triggers, and a trigger raised twice still shows its
    // entry once.
    for (const TriggerPopup& popup : popups) {
        if (std::find(triggers.begin(), triggers.end(), popup.trigger) != triggers.end()) {
            window_popup_general(
                {.title = popup.title, .icon = popup.icon, .text = popup.text, .button_true = "Okay"});
        }
    }
}
