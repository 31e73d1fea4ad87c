// The administrator's hub: the management windows by digit keys, the way back to the Welcome window, and the
// hidden test key. Each opening also keeps the History table short.
#include <optional>
#include <string>
#include <variant>

#include "admin/admin_control_panel_keys.h"
#include "books/report_backup_not_made.h"
#include "data/backup_state.h"
#include "data/data.h"
#include "data/operations_entry.h"
#include "data/operations_stock.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

namespace key = keys::admin_control_panel;

// One button of the panel: its text, the key that names it in the layout and in the loop, its
// digit shortcut and the state the loop ends with. The digit in the label is plain text, so a
// changed shortcut needs the label changed with it.
struct Destination {
    const char* label;
    ui::Key key;
    Qt::Key shortcut;
    WindowState state;
};

// The order counts, since panel_layout picks the entries by index: 0 to 2 in the first row, 3 to 5
// in the second, 6 and 7 in the third. With fewer than eight entries it would read past the end; a
// ninth would get its shortcut from the loop below but no button until panel_layout places one.
const Destination destinations[] = {
    {"History [1]", key::history, Qt::Key_1, WindowState::history},
    {"Stats [2]", key::stats, Qt::Key_2, WindowState::stats},
    {"Event [3]", key::event, Qt::Key_3, WindowState::event},
    {"Users [4]", key::users, Qt::Key_4, WindowState::users},
    {"Items [5]", key::items, Qt::Key_5, WindowState::items},
    {"Settings [6]", key::settings, Qt::Key_6, WindowState::settings},
    {"Stock [7]", key::stock, Qt::Key_7, WindowState::stock},
    {"Reports [8]", key::reports, Qt::Key_8, WindowState::reports},
};

// What the administrator is told when the day's copy of the database could not be made.
const char* backup_failure_text(BackupFault fault) {
    // The case for other leaves the switch, so it shares the general sentence after it with a
    // fault that has no case of its own.
    switch (fault) {
        case BackupFault::disk_full:
            return "Today's backup failed because the disk is full.";
        case BackupFault::folder_not_writable:
            return "Today's backup failed because its folder cannot be written.";
        case BackupFault::database_damaged:
            return "Today's backup failed because the database is damaged.";
        case BackupFault::other:
            break;
    }
    return "Today's backup failed; the crash log tells why.";
}

// Every panel button is 12 characters wide with 5 pixels of space on every side.
ui::Element panel_button(const char* label, ui::Key key) {
    return ui::with_margin(ui::button({.label = label, .key = key, .width_characters = 12}), 5);
}

// "3 items are low on stock.", or nothing when none is.
std::string low_stock_text(std::int64_t low) {
    if (low <= 0) {
        return {};
    }
    // One item takes the singular: 1 gives "1 item is low on stock.", 2 gives "2 items are low on
    // stock."
    return low == 1 ? "1 item is low on stock." : std::to_string(low) + " items are low on stock.";
}

// The count becomes text once, while the layout is built. Nothing in this window sets that text
// again, so it shows the stock as it was on opening.
ui::Layout panel_layout(std::int64_t low) {
    return {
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
        ui::centred({panel_button(destinations[6].label, destinations[6].key),
                     panel_button(destinations[7].label, destinations[7].key)}),
        ui::centred({panel_button("Exit [ESC]", key::exit)}),
        ui::vertical_gap(6),
        ui::centred(
            {ui::text({.text = low_stock_text(low), .font = {"Roboto", 12, true}, .key = key::low_stock})}),
    };
}

}  // namespace

// Runs the panel until a handler gives the next window's state, which becomes the result. The
// handlers hold the window and the test count by reference, which works because run() is called
// here, while both still exist.
WindowState window_admin_control_panel() {
    ui::Window window(ui::main_title("Admin Control Panel"), ui::Size{1244, 700},
                      panel_layout(count_low_stock_items()));
    int test_key_count = 0;

    ui::EventLoop<WindowState> loop(window);
    // An empty result keeps the panel open and a state ends the loop, for this handler and for the
    // test key alike.
    loop.back(key::exit, Qt::Key_Escape, [&]() -> std::optional<WindowState> {
        play_sound("tick");
        // Compared with true itself: any other answer from the popup counts as staying.
        if (window_popup_general({.title = "Confirm Exit",
                                  .icon = "exit",
                                  .text = "Are you sure you want to exit to the welcome window?",
                                  .button_false = "Cancel",
                                  .button_true = "Confirm"}) != true) {
            return std::nullopt;
        }
        window.close();
        return WindowState::welcome;
    });
    // The idle way out leads to the same window as Exit but does not pass through the question
    // above.
    loop.leaves_when_idle(get_idle_time(IdleSide::admin), WindowState::welcome);
    for (const Destination& destination : destinations) {
        // The lambda keeps a reference to the entry, and the entry belongs to the array, which
        // lives as long as the program. A copy made in the loop would be gone before the button is
        // pressed.
        loop.ends_on(destination.key, destination.shortcut,
                     [&window, &destination] { return ui::leave(window, destination.state); });
    }
    return loop
        .ends_on(key::test, Qt::Key_9,
                 [&]() -> std::optional<WindowState> {
                     // The presses add up for as long as this window is open, and other keys do
                     // not reset them. The first plays pickaxe_1 and the second pickaxe_2, both
                     // staying here; the third plays pickaxe_3, closes the window and leaves for
                     // the test state. A new opening counts from 0 again.
                     ++test_key_count;
                     play_sound("pickaxe_" + std::to_string(test_key_count));
                     if (test_key_count <= 2) {
                         return std::nullopt;
                     }
                     window.close();
                     return WindowState::test;
                 })
        // Trimmed here, on every opening, so the History window stays fast; the rows it drops are kept in a
        // copy of the database made right before. A day's copy that failed is told first, once per start.
        .after_shown([] {
            if (const std::optional<BackupFault> fault = take_backup_failure()) {
                window_popup_general({.title = "Backup Failed",
                                      .icon = "warning",
                                      .text = backup_failure_text(*fault),
                                      .button_true = "Okay"});
            }
            // Holds either BackupNotMade, which is reported, or HistoryTrimmed, whose flag tells
            // whether rows went. When the flag is false nothing is shown.
            const auto outcome = trim_history();
            if (std::holds_alternative<BackupNotMade>(outcome)) {
                report_backup_not_made();
            } else if (std::get<HistoryTrimmed>(outcome).trimmed) {
                // The 500 and 120 are fixed words of this message, not taken from the outcome, so
                // they have to be kept equal to the limits trim_history works with.
                window_popup_general({.title = "History Cleaned",
                                      .icon = "success",
                                      .text = "History exceeded 500 rows and was trimmed to 120.",
                                      .button_true = "Okay"});
            }
        })
        .run();
}
