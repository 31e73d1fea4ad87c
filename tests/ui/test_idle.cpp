// The idle log-out of the framework: a timed window, the popups over it, and the windows that never time out.
#include <gtest/gtest.h>

#include <QTest>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "testing/test_driver.h"
#include "ui/event_loop.h"
#include "ui/idle.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"

using namespace ui::testing;
using namespace std::chrono_literals;

namespace {

constexpr ui::Key key_name{"-INPUT_NAME-"};
constexpr ui::Key key_back{"-BUTTON_BACK-"};
constexpr ui::Key key_popup{"-BUTTON_POPUP-"};

const std::string title = ui::main_title("Timed");
enum class Popup { general, purchase, admin_password };

// A window that leaves with "back" on Escape and with "idle" when left idle for its limit; Return opens a
// popup over it and logs the popup's answer.
std::string run_timed(ui::IdleTime limit, bool times_out, Popup popup, std::vector<std::string>& log) {
    ui::Window window(title, ui::Size{700, 300},
                      {
                          {ui::input({.key = key_name, .width_characters = 10})},
                          ui::centred({ui::button({.label = "Back [ESC]", .key = key_back}),
                                       ui::button({.label = "Popup [ENTER]", .key = key_popup})}),
                      });
    ui::EventLoop<std::string> loop(window);
    loop.back_to(key_back, Qt::Key_Escape, "back")
        .on(key_popup, Qt::Key_Return,
            [&] {
                switch (popup) {
                    case Popup::general: {
                        const std::optional<bool> answer = window_popup_general(
                            {.title = "Question", .button_false = "No", .button_true = "Yes"});
                        log.push_back(answer ? (*answer ? "yes" : "no") : "none");
                        break;
                    }
                    case Popup::purchase: {
                        const auto quantity =
                            window_popup_purchase({.name = "Tea", .stock = 3, .total_text = [](auto) {
                                                       return std::string("$1.00");
                                                   }});
                        log.push_back(quantity ? std::to_string(*quantity) : "cancelled");
                        break;
                    }
                    case Popup::admin_password:
                        log.emplace_back(window_popup_admin_password([](const std::string&) { return true; })
                                             ? "accepted"
                                             : "refused");
                        break;
                }
            })
        .first_pass([&] { window.focus(key_name); });
    if (times_out) {
        loop.leaves_when_idle(limit, "idle");
    }
    return loop.run();
}

std::string run_timed(ui::IdleTime limit, Script script, bool times_out = true) {
    std::vector<std::string> log;
    return run_script([&] { return run_timed(limit, times_out, Popup::general, log); }, std::move(script));
}

const Step still_open = expect_title(title);

}  // namespace

// Only a full limit without any input ends the window; every kind of input starts the count again.
TEST(Idle, TheWindowLeavesAfterItsLimitWithoutInput) {
    struct Road {
        std::string name;
        Script script;
    };
    const Step mouse_click = act("click into the field", [](ui::Window& window) {
        QTest::mouseClick(window.widget(key_name), Qt::LeftButton);
    });
    const std::vector<Road> roads{
        {"left alone", {idle_for(5), still_open, idle_for(1)}},
        {"a typed key", {idle_for(5), type(key_name, "a"), idle_for(5), still_open, idle_for(1)}},
        {"a pressed key", {idle_for(5), press(Qt::Key_Left), idle_for(5), still_open, idle_for(1)}},
        {"a mouse click", {idle_for(5), mouse_click, idle_for(5), still_open, idle_for(1)}},
        {"a scripted click", {idle_for(5), click(key_name), idle_for(5), still_open, idle_for(1)}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ui::take_played_sounds();
        EXPECT_EQ(run_timed(6s, road.script), "idle");
        EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"pop", "tick"}));
        EXPECT_EQ(ui::top_window(), nullptr);
    }
}

// No limit, or a window that does not time out (Welcome, the setup wizard), waits for ever even under a
// limit in force.
TEST(Idle, WithoutALimitOrAnIdleHandlerTheWindowNeverTimesOut) {
    EXPECT_EQ(run_timed(std::nullopt, {idle_for(1e9), still_open, press(Qt::Key_Escape)}), "back");
    const ui::IdleLimit in_force(1s);
    EXPECT_EQ(run_timed(std::nullopt, {idle_for(1e9), still_open, press(Qt::Key_Escape)}), "back");
    EXPECT_EQ(run_timed(1s, {idle_for(1e9), still_open, press(Qt::Key_Escape)}, false), "back");
}

// Each popup closes quietly with its cancel answer; the window beneath then leaves at once with one "tick".
TEST(Idle, APopupOverATimedWindowClosesWithItsCancelAnswerAndTheWindowFollows) {
    const std::vector<std::pair<Popup, std::string>> popups{
        {Popup::general, "no"}, {Popup::purchase, "cancelled"}, {Popup::admin_password, "refused"}};
    for (const auto& [popup, answer] : popups) {
        SCOPED_TRACE(answer);
        std::vector<std::string> log;
        const Step popup_open = check("a popup is open", [](ui::Window& window) {
            if (window.title() == title) {
                throw ScriptFailure("no popup opened");
            }
        });
        const std::string result =
            run_script([&] { return run_timed(6s, true, popup, log); },
                       {press(Qt::Key_Return), popup_open, expect_sounds({"pop", "pop"}), idle_for(5),
                        popup_open, idle_for(1)});
        EXPECT_EQ(result, "idle");
        EXPECT_EQ(log, std::vector<std::string>{answer});
        EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"tick"}));
    }
}

// Once timed out, every timed window stays timed out until the next input, so a second popup the window
// opens closes at once; input ends it.
TEST(Idle, ATimeoutLastsUntilTheNextInput) {
    const ui::IdleLimit limit(6s);
    ui::note_input();
    ui::stop_idle_clock(true);
    ui::advance_idle_clock(6s);
    EXPECT_TRUE(ui::is_idle_time_up());
    ui::advance_idle_clock(-100s);  // a clock seen earlier does not undo it
    EXPECT_TRUE(ui::is_idle_time_up());
    ui::note_input();
    EXPECT_FALSE(ui::is_idle_time_up());
    ui::stop_idle_clock(false);
}

// Without the driver the wait itself wakes at the limit: the window and a file dialog end on their own.
TEST(Idle, TheRealWaitWakesAtTheLimit) {
    std::vector<std::string> log;
    EXPECT_EQ(run_timed(50ms, true, Popup::general, log), "idle");
    ui::note_input();
    const ui::IdleLimit limit(50ms);
    EXPECT_EQ(ui::get_open_file_path("Open", ".", "All files (*)"), "");
}
