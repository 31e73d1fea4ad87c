// The administrator's hub: six management windows by digit keys, the way back to the Welcome window, and the
// hidden test key. Each opening also keeps the History table short.
#include <string>

#include "data/data.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

const char* const exit_key = "-BUTTON_EXIT-";
const char* const test_key = "-TEST_KEY-";

struct Destination {
    const char* label;
    const char* key;
    Qt::Key shortcut;
    const char* state;
};

const Destination destinations[] = {
    {"History [1]", "-BUTTON_HISTORY-", Qt::Key_1, "history"},
    {"Stats [2]", "-BUTTON_STATS-", Qt::Key_2, "stats"},
    {"Event [3]", "-BUTTON_EVENT-", Qt::Key_3, "event"},
    {"Users [4]", "-BUTTON_USERS-", Qt::Key_4, "users"},
    {"Items [5]", "-BUTTON_ITEMS-", Qt::Key_5, "items"},
    {"Settings [6]", "-BUTTON_SETTINGS-", Qt::Key_6, "settings"},
};

// Every panel button is 12 characters wide with 5 pixels of space on every side.
ui::Element panel_button(const char* label, const char* key) {
    return ui::with_margin(ui::button({.label = label, .key = key, .width_characters = 12}), 5);
}

}  // namespace

std::string window_admin_control_panel() {
    ui::Window window(ui::main_title("Admin Control Panel"), ui::Size{1244, 607},
                      {
                          ui::vertical_gap(20),
                          ui::centred({ui::heading("ADMIN CONTROL PANEL")}),
                          ui::centred({ui::subheading("Select an option to continue.")}),
                          ui::vertical_gap(26),
                          ui::centred({panel_button(destinations[0].label, destinations[0].key),
                                       panel_button(destinations[1].label, destinations[1].key),
                                       panel_button(destinations[2].label, destinations[2].key)}),
                          ui::centred({panel_button(destinations[3].label, destinations[3].key),
                                       panel_button(destinations[4].label, destinations[4].key),
                                       panel_button(destinations[5].label, destinations[5].key)}),
                          ui::centred({panel_button("Exit [ESC]", exit_key)}),
                      });
    int test_key_count = 0;

    for (;;) {
        const ui::Event event = window.read();
        if (event == exit_key || event == ui::close_attempted) {
            play_sound("tick");
            const std::optional<bool> answer =
                window_popup_general({.title = "Confirm Exit",
                                      .icon = "exit",
                                      .text = "Are you sure you want to exit to the welcome window?",
                                      .button_false = "Cancel",
                                      .button_true = "Confirm"});
            if (answer == true) {
                window.close();
                return "welcome";
            }
        }
        for (const Destination& destination : destinations) {
            if (event == destination.key) {
                play_sound("tick");
                window.close();
                return destination.state;
            }
        }
        if (event == test_key) {
            ++test_key_count;
            play_sound("pickaxe_" + std::to_string(test_key_count));
            if (test_key_count > 2) {
                window.close();
                return "test";
            }
        }
        if (window.first_pass()) {
            window.bind(Qt::Key_Escape, exit_key);
            for (const Destination& destination : destinations) {
                window.bind(destination.shortcut, destination.key);
            }
            window.bind(Qt::Key_9, test_key);
            finish_first_pass(window);
            // Trimmed here, on every opening, so the History window stays fast.
            if (clean_history()) {
                window_popup_general({.title = "History Cleaned",
                                      .icon = "success",
                                      .text = "History exceeded 500 rows and was trimmed to 120.",
                                      .button_true = "Okay"});
            }
        }
    }
}
