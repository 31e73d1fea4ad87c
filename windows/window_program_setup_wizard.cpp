// The first window of a new installation: four pages of text, left backwards from page 1 (ending the
// program) or forwards from page 4 (completing the setup).
#include <string>
#include <vector>

#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

// The layout, show_page, the key bindings and the event checks all reach an element through these
// constants, so a button and its handling stay tied together.
const char* const text_key = "-TEXT_PROGRAM_SETUP_WIZARD-";
const char* const exit_key = "-BUTTON_EXIT-";
const char* const next_key = "-BUTTON_NEXT-";

// The text is kept as a function, called whenever the page is shown. The two buttons keep their
// keys on all pages; only their labels change.
struct Page {
    std::string (*text)();
    const char* left_label;
    const char* right_label;
};

// Page n stands at index n - 1. The loop below compares the step with a literal 4 to find the last
// page, so adding or removing a page means changing that number too.
const Page pages[] = {
    {get_onboarding_1, "Exit [ESC]", "Next [ENTER]"},
    {get_onboarding_2, "Go Back [ESC]", "Agree [ENTER]"},
    {get_onboarding_3, "Go Back [ESC]", "Next [ENTER]"},
    {get_onboarding_4, "Go Back [ESC]", "Complete Setup [ENTER]"},
};

// The step must lie between 1 and 4, as nothing is checked here: step 2 reads pages[1] and labels
// the buttons "Go Back [ESC]" and "Agree [ENTER]".
void show_page(ui::Window& window, int step) {
    const Page& page = pages[step - 1];
    window.set_text(text_key, page.text());
    window.set_text(exit_key, page.left_label);
    window.set_text(next_key, page.right_label);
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
                 {.key = text_key, .text = get_onboarding_1(), .width_characters = 66, .height_lines = 10})},
            ui::vertical_gap(21),
            ui::centred({ui::button({.label = pages[0].left_label, .key = exit_key}),
                         ui::button({.label = pages[0].right_label, .key = next_key})}),
        });
    // The layout above already holds the text and labels of page 1, so show_page is not needed
    // before the first event.
    int step = 1;
    std::vector<std::string> triggers;

    for (;;) {
        const ui::Event event = window.read();
        // Closing the window counts as going back: on page 3 it leads to page 2, and only on page
        // 1 does it ask about leaving the program.
        if (event == exit_key || event == ui::close_attempted) {
            play_sound("tick");
            append_triggers(triggers, "-BACK-");
        }
        if (event == next_key) {
            play_sound("tick");
            append_triggers(triggers, "-NEXT-");
        }
        if (!triggers.empty()) {
            for (const std::string& trigger : triggers) {
                if (trigger == "-BACK-") {
                    if (step == 1) {
                        const std::optional<bool> answer =
                            window_popup_general({.title = "Confirm Exit",
                                                  .icon = "exit",
                                                  .text = "Are you sure you want to exit the program?",
                                                  .button_false = "Cancel",
                                                  .button_true = "Confirm"});
                        // The answer is optional, and an empty one does not equal true, so a popup
                        // left without a choice counts as Cancel.
                        if (answer == true) {
                            window.close();
                            return false;
                        }
                    } else {
                        --step;
                    }
                } else if (trigger == "-NEXT-") {
                    if (step == 4) {
                        const std::optional<bool> answer = window_popup_general(
                            {.title = "Confirm Setup",
                             .icon = "choice",
                             .text = "It is critical you understand these instructions. Are you ready to "
                                     "complete the setup?",
                             .button_false = "Cancel",
                             .button_true = "Confirm"});
                        if (answer == true) {
                            window.close();
                            return true;
                        }
                    } else {
                        ++step;
                    }
                }
            }
            // This also runs after a cancelled confirmation, when the step is unchanged and the
            // same page is simply written again.
            show_page(window, step);
            // Without this the next event would repeat the old step as well as its own.
            triggers.clear();
        }
        if (window.first_pass()) {
            window.bind(Qt::Key_Escape, exit_key);
            window.bind(Qt::Key_Return, next_key);
            finish_first_pass(window);
        }
    }
}
