#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <utility>
#include <vector>

#include "testing/test_driver.h"
#include "ui/popups.h"
#include "ui/window.h"

using namespace ui::testing;

namespace {

// A small form: one input, one display, a table and two buttons; it records every event it reads until
// the Done button, and returns them.
std::vector<std::string> run_form(bool bind_keys = true) {
    ui::Window window(ui::main_title("Form"), ui::Size{900, 700},
                      {
                          ui::vertical_gap(20),
                          ui::centred({ui::heading("FORM")}),
                          {ui::gap(10), ui::input({.key = "-INPUT_NAME-", .width_characters = 10}),
                           ui::display({.key = "-INPUT_SHOW-",
                                        .width_characters = 8,
                                        .text = "None",
                                        .background = ui::colour_grey28})},
                          {ui::table({.key = "-TABLE_ROWS-",
                                      .headings = {"ID", "Name"},
                                      .column_widths = {4, 10},
                                      .visible_rows = 4,
                                      .font_points = 8})},
                          ui::centred({ui::button({.label = "Go Back [ESC]", .key = "-BUTTON_BACK-"}),
                                       ui::button({.label = "Done [ENTER]", .key = "-BUTTON_DONE-"})}),
                      });
    window.set_table_rows("-TABLE_ROWS-", {{"1", "one"}, {"2", "two"}, {"3", "three"}});
    std::vector<std::string> events;
    for (;;) {
        const ui::Event event = window.read();
        if (event == "-BUTTON_DONE-") {
            window.close();
            return events;
        }
        if (!window.first_pass()) {
            events.push_back(event);
        }
        if (window.first_pass()) {
            if (bind_keys) {
                window.bind(Qt::Key_Return, "-BUTTON_DONE-");
                window.bind(Qt::Key_Escape, "-BUTTON_BACK-");
                window.bind(Qt::Key_Tab, "-BUTTON_TAB-");
                window.bind(Qt::Key_5, "-BUTTON_FIVE-");
            }
            window.focus("-INPUT_NAME-");
            move_window_center(window);
            window.wait_from_now_on();
        }
    }
}

}  // namespace

TEST(Window, BoundKeysActFromInsideAFieldAndTabKeepsTheFocus) {
    const auto events = run_script(
        [] { return run_form(); },
        {
            type("-INPUT_NAME-", "ab"), press(Qt::Key_Tab), expect_focus("-INPUT_NAME-"), press(Qt::Key_5),
            press(Qt::Key_5, Qt::KeypadModifier), expect_text("-INPUT_NAME-", "ab"), press(Qt::Key_Escape),
            press(Qt::Key_Enter, Qt::KeypadModifier),  // the keypad Enter acts as Return
        });
    EXPECT_EQ(events,
              (std::vector<std::string>{"-BUTTON_TAB-", "-BUTTON_FIVE-", "-BUTTON_FIVE-", "-BUTTON_BACK-"}));
}

TEST(Window, UnboundEscapeAndReturnDoNothingAndTheCloseButtonIsAnEvent) {
    const auto events = run_script([] { return run_form(false); }, {
                                                                       press(Qt::Key_Escape),
                                                                       press(Qt::Key_Return),
                                                                       close_window(),
                                                                       expect_title(ui::main_title("Form")),
                                                                       click("-BUTTON_DONE-"),
                                                                   });
    EXPECT_EQ(events, (std::vector<std::string>{ui::close_attempted}));
}

TEST(Window, DisplayFieldsAndTablesReportTheUsersChanges) {
    const auto events =
        run_script([] { return run_form(); },
                   {
                       type("-INPUT_SHOW-", "x"),
                       click_row("-TABLE_ROWS-", 1),
                       click_row("-TABLE_ROWS-", 1),  // chosen again: no change, still an event
                       check("row 1 selected",
                             [](ui::Window& window) {
                                 if (window.selected_rows("-TABLE_ROWS-") != std::vector<int>{1}) {
                                     throw ScriptFailure("row 1 is not selected");
                                 }
                             }),
                       press(Qt::Key_Return),
                   });
    EXPECT_EQ(events, (std::vector<std::string>{"-INPUT_SHOW-", "-TABLE_ROWS-", "-TABLE_ROWS-"}));
}

TEST(Window, AScriptThatRunsDryFailsInsteadOfHanging) {
    EXPECT_THROW(run_script([] { return run_form(); }, {type("-INPUT_NAME-", "a")}), ScriptFailure);
}

TEST(Window, ClearEventsDiscardsWhatIsWaiting) {
    ui::Window window("Queue", ui::Size{200, 100}, {{ui::button({.label = "A", .key = "-BUTTON_A-"})}});
    window.read();
    window.push_event("-BUTTON_A-");
    window.push_event("-BUTTON_A-");
    clear_events(window);
    EXPECT_EQ(window.read_without_waiting(), ui::no_event);
}

TEST(Window, CentringRoundsHalvesToEven) {
    struct Case {
        int display_width, display_height, width, height, x, y;
    };
    // 960 - 951.5 - 8 = 0.5 goes to 0; 960 - 950.5 - 8 = 1.5 goes to 2.
    const std::vector<Case> cases{
        {.display_width = 1920, .display_height = 1080, .width = 1903, .height = 763, .x = 0, .y = 118},
        {.display_width = 1920, .display_height = 1080, .width = 1901, .height = 425, .x = 2, .y = 288},
        {.display_width = 1920, .display_height = 1080, .width = 863, .height = 359, .x = 520, .y = 320},
        // A display smaller than the window keeps it on-screen from the top-left.
        {.display_width = 1280, .display_height = 720, .width = 1883, .height = 954, .x = 0, .y = 0},
        {.display_width = 1280, .display_height = 720, .width = 600, .height = 800, .x = 332, .y = 0},
    };
    for (const Case& c : cases) {
        ui::set_display_dimensions_override(ui::DisplayDimensions{c.display_width, c.display_height});
        ui::Window window("Centre", ui::Size{c.width, c.height}, {});
        move_window_center(window);
        EXPECT_EQ(window.dialog()->pos(), QPoint(c.x, c.y)) << c.width << " x " << c.height;
    }
    ui::set_display_dimensions_override(std::nullopt);
}

TEST(Window, AppendTriggersAddsEachKeyOnceInPlace) {
    std::vector<std::string> triggers;
    append_triggers(triggers, "-B-");
    append_triggers(triggers, "-A-");
    append_triggers(triggers, "-B-");
    EXPECT_EQ(triggers, (std::vector<std::string>{"-B-", "-A-"}));
}

TEST(Window, TheFirstReadHandsOutNoEventAndTextsAreNeverMarkup) {
    ui::Window window("First", ui::Size{300, 200},
                      {{ui::text({.text = "<b>Ann</b> &amp; co", .key = "-TEXT_NAME-"})}});
    window.push_event("-BUTTON_EARLY-");
    EXPECT_EQ(window.read(), ui::no_event);
    EXPECT_EQ(window.read_without_waiting(), "-BUTTON_EARLY-");
    EXPECT_EQ(qobject_cast<QLabel*>(window.widget("-TEXT_NAME-"))->textFormat(), Qt::PlainText);
}

TEST(Window, KeysPressedWhileAWindowHandlesAnEventAreNotHandledAgain) {
    int saves = 0;
    // Two more Returns arrive while the save is under way; with_popup, a popup then asks for its Okay.
    const auto run = [&saves](bool with_popup) {
        ui::Window window("Keys", ui::Size{300, 100},
                          {{ui::input({.key = "-INPUT_NAME-", .width_characters = 10})}});
        bool pressed_meanwhile = false;  // only once, so a fault shows as extra saves rather than a hang
        for (;;) {
            const ui::Event event = window.read();
            if (event == "-BUTTON_BACK-") {
                window.close();
                return;
            }
            if (event == "-BUTTON_SAVE-") {
                ++saves;
                if (!std::exchange(pressed_meanwhile, true)) {
                    for (int key = 0; key < 2; ++key) {
                        QCoreApplication::postEvent(
                            window.dialog()->focusWidget(),
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                    }
                }
                if (with_popup) {
                    window_popup_general({.title = "Saved", .text = "Saved.", .button_true = "Okay"});
                }
                clear_events(window);
            }
            if (window.first_pass()) {
                window.bind(Qt::Key_Return, "-BUTTON_SAVE-");
                window.bind(Qt::Key_Escape, "-BUTTON_BACK-");
                window.focus("-INPUT_NAME-");
                window.wait_from_now_on();
            }
        }
    };
    run_script([&] { run(false); }, {press(Qt::Key_Return), press(Qt::Key_Escape)});
    EXPECT_EQ(saves, 1);
    // Keys meant for the window beneath never reach it while the popup is open.
    run_script([&] { run(true); }, {press(Qt::Key_Return), expect_popup("Saved", "Saved."),
                                    press(Qt::Key_Return), expect_title("Keys"), press(Qt::Key_Escape)});
    EXPECT_EQ(saves, 2);
}
