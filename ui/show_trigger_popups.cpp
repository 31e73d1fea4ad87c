#include <algorithm>

#include "ui/popups.h"

void show_trigger_popups(const std::vector<std::string>& triggers, const std::vector<TriggerPopup>& popups) {
    for (const TriggerPopup& popup : popups) {
        if (std::find(triggers.begin(), triggers.end(), popup.trigger) != triggers.end()) {
            window_popup_general(
                {.title = popup.title, .icon = popup.icon, .text = popup.text, .button_true = "Okay"});
        }
    }
}
