// What reaches the windows from outside: a change another writer made, handed to each open window once,
// and a handler's failure the program deals with, the window going on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/test_driver.h"
#include "ui/event_loop.h"
#include "ui/outside_changes.h"
#include "ui/popups.h"
#include "ui/window.h"

using namespace ui::testing;

namespace {

constexpr ui::Key key_back{"-BUTTON_BACK-"};
constexpr ui::Key key_act{"-BUTTON_ACT-"};

// A window that logs the changes it is handed; its Act button (Up) runs `act`.
std::string run_window(std::vector<std::string>& log, const std::function<void()>& act) {
    ui::Window window(ui::main_title("Changes"), ui::Size{600, 200},
                      {ui::centred({ui::button({.label = "Back [ESC]", .key = key_back}),
                                    ui::button({.label = "Act [UP]", .key = key_act})})});
    return ui::EventLoop<std::string>(window)
        .back_to(key_back, Qt::Key_Escape, "back")
        .on(key_act, Qt::Key_Up, act)
        .on(ui::books_changed, [&] { log.emplace_back("changed"); })
        .run();
}

// A pipe stands in for the books' socket: each byte written is a change told.
class Pipe {
  public:
    Pipe() {
        // Non-blocking, because take reads until nothing is left: on an empty pipe read then
        // returns -1 and ends the loop, where a blocking pipe would hang the test.
        EXPECT_EQ(::pipe2(ends_.data(), O_NONBLOCK), 0);
        ui::watch_outside_changes(
            ui::OutsideChanges{.socket = [this] { return ends_[0]; },
                               .take =
                                   [this] {
                                       std::array<char, 16> bytes{};
                                       bool told = false;
                                       // Drains the pipe and reports a plain yes or no, so bytes
                                       // that pile up count as one change: two bytes written
                                       // before a read give one true, and the next call gives
                                       // false.
                                       while (::read(ends_[0], bytes.data(), bytes.size()) > 0) {
                                           told = true;
                                       }
                                       return told;
                                   }});
    }
    ~Pipe() {
        // Ends the watch before closing, so nothing is left watching a closed descriptor or
        // calling lambdas that point at a destroyed Pipe.
        ui::watch_outside_changes(std::nullopt);
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    Step tell(int changes) const {
        return act(std::to_string(changes) + " change(s) told", [this, changes](ui::Window&) {
            for (int change = 0; change < changes; ++change) {
                EXPECT_EQ(::write(ends_[1], "x", 1), 1);
            }
        });
    }

  private:
    std::array<int, 2> ends_{-1, -1};
};

Step expect_log(const std::vector<std::string>& log, std::vector<std::string> expected) {
    // The log is held by reference and compared when the step runs, so a step built while the log
    // is still empty sees the entries added since.
    return check("the log", [&log, expected](ui::Window&) {
        if (log != expected) {
            throw ScriptFailure("the log holds " + std::to_string(log.size()) + " entries");
        }
    });
}

}  // namespace

// Two changes told together add one "changed". The third is told while the popup is open: Up's
// handler is still inside window_popup_general, so the log stands still until Return closes the
// popup. Then "popup closed" is logged first, and the window's own "changed" follows.
TEST(OutsideChanges, ReachEachOpenWindowOnceAndAWindowUnderAPopupWhenItReadsAgain) {
    const Pipe pipe;
    std::vector<std::string> log;
    const std::string result = run_script(
        [&] {
            return run_window(log, [&] {
                window_popup_general({.title = "Popup", .text = "Over the window.", .button_true = "Okay"});
                log.emplace_back("popup closed");
            });
        },
        {
            expect_log(log, {}),
            pipe.tell(2),
            expect_log(log, {"changed"}),
            press(Qt::Key_Up),
            expect_popup("Popup", "Over the window."),
            pipe.tell(1),
            expect_title("Popup"),  // the popup handles no change: it stays as it was
            press(Qt::Key_Return),
            expect_log(log, {"changed", "popup closed", "changed"}),
            press(Qt::Key_Escape),
        });
    EXPECT_EQ(result, "back");
}

TEST(OutsideChanges, AFailureTheHookDealsWithLeavesTheWindowGoingOnAndOthersGoUp) {
    std::vector<std::string> dealt;
    // The hook reads this through a reference; fail raises it to 8 before throwing, so a report of
    // 7 proves the value was taken before the handler ran.
    std::uint64_t moment = 7;
    // deals is captured by value because the parameter ends with this call, while the hook runs
    // later.
    const auto deal_when = [&](bool deals) {
        ui::set_failure_hook(ui::FailureHook{
            .moment = [&] { return moment; },
            .deal =
                [&, deals](const std::exception& failure, std::uint64_t began) {
                    dealt.push_back(std::string(failure.what()) + " since " + std::to_string(began));
                    return deals;
                }});
    };
    std::vector<std::string> log;
    const auto fail = [&] {
        moment = 8;  // a write went through before the failure
        throw std::runtime_error("the books went away");
    };

    deal_when(true);
    EXPECT_EQ(run_script([&] { return run_window(log, fail); },
                         {press(Qt::Key_Up), expect_title(ui::main_title("Changes")), press(Qt::Key_Escape)}),
              "back");
    EXPECT_EQ(dealt, std::vector<std::string>{"the books went away since 7"});

    deal_when(false);
    EXPECT_THROW(run_script([&] { return run_window(log, fail); }, {press(Qt::Key_Up)}), std::runtime_error);
    // Removing the hook also drops its references to this test's locals, which would dangle once
    // the test returns.
    ui::set_failure_hook(std::nullopt);
    EXPECT_THROW(run_script([&] { return run_window(log, fail); }, {press(Qt::Key_Up)}), std::runtime_error);
    // One report from the run that was dealt with and one from the run that was not; the last run,
    // without a hook, adds none.
    EXPECT_EQ(dealt.size(), 2U);
}
