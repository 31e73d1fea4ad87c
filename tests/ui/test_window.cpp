/*
 * Tests the window itself: how keys, clicks and changed fields become events, how the event queue
 * is read and cleared, and where a window is placed. Most interaction goes through run_form, a
 * small form with the usual read loop, which a script drives and which returns the events it read.
 * The loop depends on an order: the first read hands out no event, the first pass then binds keys
 * and sets the focus, and later reads wait for the user. Tests of the queue, the placing and the
 * trigger list do without a script.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "testing/test_driver.h"
#include "ui/popups.h"
#include "ui/window.h"

using namespace ui::testing;

// A text where a key or a trigger belongs does not compile, nor does a key where a trigger belongs: each is
// made only in the constant that names it.
static_assert(!std::is_convertible_v<const char*, ui::Key>);
static_assert(!std::is_convertible_v<std::string, ui::Key>);
static_assert(!std::is_convertible_v<std::string_view, ui::Key>);
// Assignment is checked apart from conversion, as an assignment operator taking text would let one
// in even without a converting constructor.
static_assert(!std::is_assignable_v<ui::Key&, const char*>);
static_assert(!std::is_convertible_v<const char*, names::Trigger>);
static_assert(!std::is_convertible_v<ui::Key, names::Trigger>);
static_assert(!std::is_convertible_v<names::Trigger, ui::Key>);
// The way back is closed too, so a key cannot slip into a parameter that expects a text.
static_assert(!std::is_convertible_v<ui::Key, std::string>);

namespace {

constexpr ui::Key key_input_name{"-INPUT_NAME-"};
constexpr ui::Key key_input_show{"-INPUT_SHOW-"};
constexpr ui::Key key_table_rows{"-TABLE_ROWS-"};
constexpr ui::Key key_button_back{"-BUTTON_BACK-"};
constexpr ui::Key key_button_done{"-BUTTON_DONE-"};
constexpr ui::Key key_button_tab{"-BUTTON_TAB-"};
constexpr ui::Key key_button_five{"-BUTTON_FIVE-"};
constexpr ui::Key key_button_a{"-BUTTON_A-"};
constexpr ui::Key key_text_name{"-TEXT_NAME-"};
constexpr ui::Key key_button_early{"-BUTTON_EARLY-"};
constexpr ui::Key key_button_save{"-BUTTON_SAVE-"};

// A small form: one input, one display, a table and two buttons; it records every event it reads until
// the Done button, and returns them.
std::vector<ui::Event> run_form(bool bind_keys = true) {
    ui::Window window(ui::main_title("Form"), ui::Size{900, 700},
                      {
                          ui::vertical_gap(20),
                          ui::centred({ui::heading("FORM")}),
                          {ui::gap(10), ui::input({.key = key_input_name, .width_characters = 10}),
                           ui::display({.key = key_input_show,
                                        .width_characters = 8,
                                        .text = "None",
                                        .background = ui::colour_grey28})},
                          {ui::table({.key = key_table_rows,
                                      .headings = {"ID", "Name"},
                                      .column_widths = {4, 10},
                                      .visible_rows = 4,
                                      .font_points = 8})},
                          ui::centred({ui::button({.label = "Go Back [ESC]", .key = key_button_back}),
                                       ui::button({.label = "Done [ENTER]", .key = key_button_done})}),
                      });
    // The rows are set before the first read, so the table is already filled when the script
    // begins.
    window.set_table_rows(key_table_rows, {{"1", "one"}, {"2", "two"}, {"3", "three"}});
    std::vector<ui::Event> events;
    for (;;) {
        const ui::Event event = window.read();
        // Done returns before the event is recorded, so it ends each script without appearing in
        // the expected lists.
        if (event == key_button_done) {
            window.close();
            return events;
        }
        // The first read's no_event is left out, so the list holds just what came after the setup.
        if (!window.first_pass()) {
            events.push_back(event);
        }
        if (window.first_pass()) {
            // Without the bindings the form can still be ended by clicking Done, which the test of
            // unbound keys uses.
            if (bind_keys) {
                window.bind(Qt::Key_Return, key_button_done);
                window.bind(Qt::Key_Escape, key_button_back);
                window.bind(Qt::Key_Tab, key_button_tab);
                window.bind(Qt::Key_5, key_button_five);
            }
            window.focus(key_input_name);
            move_window_center(window);
            // Ends the first pass, so the setup runs once and the events read from here on are
            // recorded.
            window.wait_from_now_on();
        }
    }
}

}  // namespace

TEST(Window, BoundKeysActFromInsideAFieldAndTabKeepsTheFocus) {
    const auto events = run_script(
        [] { return run_form(); },
        {
            type(key_input_name, "ab"), press(Qt::Key_Tab), expect_focus(key_input_name), press(Qt::Key_5),
            press(Qt::Key_5, Qt::KeypadModifier), expect_text(key_input_name, "ab"), press(Qt::Key_Escape),
            press(Qt::Key_Enter, Qt::KeypadModifier),  // the keypad Enter acts as Return
        });
    // Each bound key gives one event, and the 5 gives one from either part of the keyboard instead
    // of being typed, which is why the field still holds "ab". Typing into the field adds none,
    // and the final Enter is Done.
    EXPECT_EQ(events,
              (std::vector<ui::Event>{key_button_tab, key_button_five, key_button_five, key_button_back}));
}

TEST(Window, UnboundEscapeAndReturnDoNothingAndTheCloseButtonIsAnEvent) {
    // The close button merely raises an event: the title is still there afterwards, and the form
    // runs on until Done is clicked.
    const auto events = run_script([] { return run_form(false); }, {
                                                                       press(Qt::Key_Escape),
                                                                       press(Qt::Key_Return),
                                                                       close_window(),
                                                                       expect_title(ui::main_title("Form")),
                                                                       click(key_button_done),
                                                                   });
    EXPECT_EQ(events, (std::vector<ui::Event>{ui::close_attempted}));
}

TEST(Window, DisplayFieldsAndTablesReportTheUsersChanges) {
    const auto events =
        run_script([] { return run_form(); },
                   {
                       type(key_input_show, "x"),
                       click_row(key_table_rows, 1),
                       click_row(key_table_rows, 1),  // chosen again: no change, still an event
                       check("row 1 selected",
                             [](ui::Window& window) {
                                 // Comparing the whole list also rules out a second selected row.
                                 // The thrown ScriptFailure ends the script at this step.
                                 if (window.selected_rows(key_table_rows) != std::vector<int>{1}) {
                                     throw ScriptFailure("row 1 is not selected");
                                 }
                             }),
                       press(Qt::Key_Return),
                   });
    // The typed "x" is reported under the display's key, and the two clicks on the same row count
    // as two events.
    EXPECT_EQ(events, (std::vector<ui::Event>{key_input_show, key_table_rows, key_table_rows}));
}

TEST(Window, AScriptThatRunsDryFailsInsteadOfHanging) {
    // After the "a" the form still waits for Done with no step left, so the driver has to throw to
    // get out of the loop.
    EXPECT_THROW(run_script([] { return run_form(); }, {type(key_input_name, "a")}), ScriptFailure);
}

TEST(Window, ClearEventsDiscardsWhatIsWaiting) {
    ui::Window window("Queue", ui::Size{200, 100}, {{ui::button({.label = "A", .key = key_button_a})}});
    // Uses up the first read, which gives no_event whatever is queued. Otherwise the last
    // expectation would hold even with events still waiting.
    window.read();
    // Two events are queued so that discarding just the first one would not be enough.
    window.push_event(key_button_a);
    window.push_event(key_button_a);
    clear_events(window);
    EXPECT_EQ(window.read_without_waiting(), ui::no_event);
}

TEST(Window, CentringRoundsHalvesToEven) {
    struct Case {
        // The last two are the expected corner: half the display less half the window, less 8
        // across and 40 down. For the first case the height gives 540 - 381.5 - 40 = 118.5, which
        // goes to 118; for the second 540 - 212.5 - 40 = 287.5 goes to 288. A negative result
        // becomes 0, as in 360 - 400 - 40 = -80.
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
        // The override replaces the real display's size, so the expected positions hold on any
        // machine. It has to be set before the window is centred.
        ui::set_display_dimensions_override(ui::DisplayDimensions{c.display_width, c.display_height});
        ui::Window window("Centre", ui::Size{c.width, c.height}, {});
        move_window_center(window);
        EXPECT_EQ(window.dialog()->pos(), QPoint(c.x, c.y)) << c.width << " x " << c.height;
    }
    // The override outlives the windows of this test, so it is taken back here; later tests would
    // otherwise centre on 1280 x 720. The loop uses EXPECT and not ASSERT, so a wrong position
    // does not skip this line.
    ui::set_display_dimensions_override(std::nullopt);
}

TEST(Window, AppendTriggersAddsEachKeyOnceInPlace) {
    constexpr names::Trigger a{"-A-"};
    constexpr names::Trigger b{"-B-"};
    std::vector<names::Trigger> triggers;
    append_triggers(triggers, b);
    append_triggers(triggers, a);
    append_triggers(triggers, b);
    // The second b is neither added nor moved: the list keeps the order of first appearance.
    EXPECT_EQ(triggers, (std::vector<names::Trigger>{b, a}));
}

TEST(Window, TheFirstReadHandsOutNoEventAndTextsAreNeverMarkup) {
    ui::Window window("First", ui::Size{300, 200},
                      {{ui::text({.text = "<b>Ann</b> &amp; co", .key = key_text_name})}});
    // Queued before the window is first read, this event must survive that read and come out of
    // the next one.
    window.push_event(key_button_early);
    EXPECT_EQ(window.read(), ui::no_event);
    EXPECT_EQ(window.read_without_waiting(), key_button_early);
    // A label left to detect the format itself would take the "<b>" for markup.
    EXPECT_EQ(qobject_cast<QLabel*>(window.widget(key_text_name))->textFormat(), Qt::PlainText);
}

TEST(Window, KeysPressedWhileAWindowHandlesAnEventAreNotHandledAgain) {
    // Counts over both runs below, so the second expectation is one more than the first.
    int saves = 0;
    // Two more Returns arrive while the save is under way; with_popup, a popup then asks for its Okay.
    const auto run = [&saves](bool with_popup) {
        ui::Window window("Keys", ui::Size{300, 100},
                          {{ui::input({.key = key_input_name, .width_characters = 10})}});
        bool pressed_meanwhile = false;  // only once, so a fault shows as extra saves rather than a hang
        for (;;) {
            const ui::Event event = window.read();
            if (event == key_button_back) {
                window.close();
                return;
            }
            if (event == key_button_save) {
                ++saves;
                // exchange gives the old value and sets the flag in one go, so the keys are posted
                // during the first save alone.
                if (!std::exchange(pressed_meanwhile, true)) {
                    for (int key = 0; key < 2; ++key) {
                        // postEvent puts the key in Qt's queue instead of delivering it at once,
                        // and the queue takes ownership of the new event. The two Returns are
                        // therefore still pending while the save goes on.
                        QCoreApplication::postEvent(
                            window.dialog()->focusWidget(),
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                    }
                }
                if (with_popup) {
                    window_popup_general({.title = "Saved", .text = "Saved.", .button_true = "Okay"});
                }
                // Drops what the two Returns raised in the meantime. Without this each would be
                // read as another save, giving 3 instead of 1.
                clear_events(window);
            }
            if (window.first_pass()) {
                window.bind(Qt::Key_Return, key_button_save);
                window.bind(Qt::Key_Escape, key_button_back);
                window.focus(key_input_name);
                window.wait_from_now_on();
            }
        }
    };
    // Escape is the only way out of the loop, so each script has to end with it.
    run_script([&] { run(false); }, {press(Qt::Key_Return), press(Qt::Key_Escape)});
    EXPECT_EQ(saves, 1);
    // Keys meant for the window beneath never reach it while the popup is open.
    run_script([&] { run(true); }, {press(Qt::Key_Return), expect_popup("Saved", "Saved."),
                                    press(Qt::Key_Return), expect_title("Keys"), press(Qt::Key_Escape)});
    // One more save than before: neither the posted Returns nor the one that answers the popup
    // counted as a save. The title check before Escape makes sure the popup has gone and the
    // window beneath gets the key.
    EXPECT_EQ(saves, 2);
}
