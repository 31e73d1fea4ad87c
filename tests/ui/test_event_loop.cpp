/*
 * Drives the event loop through scripted input and checks its results, log and sounds. run_counter
 * builds a window and declares its handlers in one chain; a script then presses keys and clicks
 * buttons while the loop runs, until a handler gives a result. The handlers write to a log owned
 * by the test, so the order of events can be checked after the window has gone. The last test
 * declares handlers without running the loop.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "testing/test_driver.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/window.h"

using namespace ui::testing;

namespace {

constexpr ui::Key key_back{"-BUTTON_BACK-"};
constexpr ui::Key key_count{"-BUTTON_COUNT-"};
constexpr ui::Key key_done{"-BUTTON_DONE-"};
constexpr ui::Key key_name{"-INPUT_NAME-"};

// A small window on the loop: Back leaves with "back", Count counts (bound to Up), Done leaves with the
// count once it is two or more; what happened is written to the log.
std::string run_counter(std::vector<std::string>& log) {
    ui::Window window(ui::main_title("Counter"), ui::Size{700, 300},
                      {
                          {ui::input({.key = key_name, .width_characters = 10})},
                          ui::centred({ui::button({.label = "Back [ESC]", .key = key_back}),
                                       ui::button({.label = "Count [UP]", .key = key_count}),
                                       ui::button({.label = "Done [ENTER]", .key = key_done})}),
                      });
    // The handlers capture this and the window by reference, which holds because run returns
    // before either goes out of scope.
    int count = 0;
    return ui::EventLoop<std::string>(window)
        .back_to(key_back, Qt::Key_Escape, "back")
        .on(key_count, Qt::Key_Up, [&] { log.push_back("count " + std::to_string(++count)); })
        .ends_on(key_done, Qt::Key_Return,
                 [&]() -> std::optional<std::string> {
                     // An empty optional keeps the loop running, so Done can be refused and tried
                     // again later; a value ends it and becomes the result of run.
                     if (count < 2) {
                         log.emplace_back("not yet");
                         return std::nullopt;
                     }
                     return ui::leave(window, std::to_string(count));
                 })
        .first_pass([&] {
            log.emplace_back("first pass");
            window.focus(key_name);
        })
        .after_shown([&] { log.emplace_back("shown"); })
        .run();
}

}  // namespace

TEST(EventLoop, HandlesEventsByKeyAndEndsWhenAHandlerGivesAResult) {
    std::vector<std::string> log;
    // The first Return comes at count 0 and logs "not yet". The click and the Up key both reach
    // the same handler, taking the count to 2, so the second Return ends the loop with "2".
    const std::string result = run_script([&] { return run_counter(log); }, {
                                                                                expect_sounds({"pop"}),
                                                                                expect_focus(key_name),
                                                                                press(Qt::Key_Return),
                                                                                click(key_count),
                                                                                press(Qt::Key_Up),
                                                                                press(Qt::Key_Return),
                                                                            });
    EXPECT_EQ(result, "2");
    EXPECT_EQ(log, (std::vector<std::string>{"first pass", "shown", "not yet", "count 1", "count 2"}));
}

TEST(EventLoop, TheButtonItsKeyAndTheCloseButtonAreOneWayBack) {
    const std::vector<Step> ways_back{click(key_back), press(Qt::Key_Escape), close_window()};
    for (const Step& way_back : ways_back) {
        std::vector<std::string> log;
        const std::string result =
            run_script([&] { return run_counter(log); }, {expect_sounds({"pop"}), way_back});
        EXPECT_EQ(result, "back") << way_back.description;
        EXPECT_EQ(ui::take_played_sounds(), std::vector<std::string>{"tick"}) << way_back.description;
        EXPECT_EQ(log, (std::vector<std::string>{"first pass", "shown"})) << way_back.description;
    }
}

TEST(EventLoop, AnEventHandledTwiceIsRefusedWhenTheLoopIsDeclared) {
    ui::Window window(ui::main_title("Twice"), ui::Size{300, 200},
                      {{ui::button({.label = "Back", .key = key_back})}});
    ui::EventLoop<int> loop(window);
    // This first handler is accepted although the window has no button for key_count. The same
    // event is then refused both as a second handler and as the way back, and no_event is refused
    // even on first use. The errors come from the declarations themselves, as run is not called
    // here.
    loop.on(key_count, [] {});
    EXPECT_THROW(loop.on(key_count, [] {}), std::logic_error);
    EXPECT_THROW(loop.back_to(key_count, Qt::Key_Escape, 0), std::logic_error);
    EXPECT_THROW(loop.on(ui::no_event, [] {}), std::logic_error);
}
