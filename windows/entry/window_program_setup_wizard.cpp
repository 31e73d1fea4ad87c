// The first window of a new installation: four pages of text, left backwards from page 1 (ending the
// program) or forwards from page 4 (completing the setup).
#include <optional>
#include <string>

#include "entry/program_setup_wizard_keys.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

namespace key = keys::program_setup_wizard;
constexpr int page_count = 4;

struct Page {
    std::string (*text)();
    const char* left_label;
    const char* right_label;
};

const Page pages[] = {
    {get_onboarding_1, "Exit [ESC]", "Next [ENTER]"},
    {get_onboarding_2, "Go Back [ESC]", "Agree [ENTER]"},
    {get_onboarding_3, "Go Back [ESC]", "Next [ENTER]"},
    {get_onboarding_4, "Go Back [ESC]", "Complete Setup [ENTER]"},
};

void show_page(ui::Window& window, int step) {
    const Page& page = pages[step - 1];
    window.set_text(key::text, page.text());
    window.set_text(key::exit, page.left_label);
    window.set_text(key::next, page.right_label);
}

bool confirmed(const std::string& title, const std::string& icon, const std::string& text) {
    return window_popup_general({.title = title,
                                 .icon = icon,
                                 .text = text,
                                 .button_false = "Cancel",
                                 .button_true = "Confirm"}) == true;
}

// The left button: a page back, or from the first page the end of the program once confirmed.
std::optional<bool> page_back(ui::Window& window, int& step) {
    play_sound("tick");
    if (step > 1) {
        --step;
    } else if (confirmed("Confirm Exit", "exit", "Are you sure you want to exit the program?")) {
        window.close();
        return false;
    }
    show_page(window, step);
    return std::nullopt;
}

// The right button: a page on, or from the last page the completed setup once confirmed.
std::optional<bool> page_next(ui::Window& window, int& step) {
    play_sound("tick");
    if (step < page_count) {
        ++step;
    } else if (confirmed("Confirm Setup", "choice",
                         "It is critical you understand these instructions. Are you ready to complete the "
                         "setup?")) {
        window.close();
        return true;
    }
    show_page(window, step);
    return std::nullopt;
}

}  // namespace

bool window_program_setup_wizard() {
    ui::Window window(
        ui::main_title("Program Setup Wizard"), ui::Size{1189, 767},
        {
            ui::vertical_gap(20),
            ui::centred({ui::heading("PROGRAM SETUP WIZARD")}),
            ui::centred({ui::subheading("Welcome to Tuckbook!")}),
            ui::vertical_gap(31),
            {ui::gap(14),
             ui::multiline(
                 {.key = key::text, .text = get_onboarding_1(), .width_characters = 66, .height_lines = 10})},
            ui::vertical_gap(21),
            ui::centred({ui::button({.label = pages[0].left_label, .key = key::exit}),
                         ui::button({.label = pages[0].right_label, .key = key::next})}),
        });
    int step = 1;

    return ui::EventLoop<bool>(window)
        .back(key::exit, Qt::Key_Escape, [&] { return page_back(window, step); })
        .ends_on(key::next, Qt::Key_Return, [&] { return page_next(window, step); })
        .run();
}
