// The program's information text beside the maker's logo; also the only road into administration, through
// the End key pressed three times and the admin password.
#include <optional>
#include <string>

#include "data/data.h"
#include "entry/admin_password.h"
#include "entry/info_keys.h"
#include "ui/event_keys.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

namespace key = keys::info;

ui::Layout info_layout() {
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("INFO")}),
        ui::centred({ui::subheading("View patch notes and credits.")}),
        ui::vertical_gap(28),
        {ui::gap(9), ui::image({.picture = ui::picture_data("logo_wrenfold")}), ui::gap(19),
         ui::multiline(
             {.key = key::info_text, .text = get_info(), .width_characters = 68, .height_lines = 15})},
        ui::vertical_gap(18),
        ui::centred({ui::button({.label = "Go Back [ESC]", .key = keys::go_back}),
                     ui::button({.label = "Donate [ENTER]", .key = key::donate})}),
    };
}

}  // namespace

WindowState window_info() {
    ui::Window window(ui::main_title("Info"), ui::Size{1655, 957}, info_layout());
    // Counts the presses of the hidden access key; nothing but the third press resets it.
    int access_key_count = 0;

    return ui::EventLoop<WindowState>(window)
        .back_to(keys::go_back, Qt::Key_Escape, WindowState::welcome)
        // Never idle itself: it leaves only once the admin password prompt over it was left idle.
        .leaves_when_idle(std::nullopt, WindowState::welcome)
        .on(key::donate, Qt::Key_Return,
            [] {
                play_sound("tick");
                window_donate();
            })
        .ends_on(key::access, Qt::Key_End,
                 [&]() -> std::optional<WindowState> {
                     ++access_key_count;
                     play_sound("harp_" + std::to_string(access_key_count));
                     if (access_key_count <= 2) {
                         return std::nullopt;
                     }
                     // Reset before asking, so a refused password needs three fresh presses.
                     access_key_count = 0;
                     const ui::IdleLimit idle(get_idle_time(IdleSide::admin));
                     if (!window_popup_admin_password(check_admin_password)) {
                         return std::nullopt;
                     }
                     window.close();
                     return WindowState::admin;
                 })
        .run();
}
