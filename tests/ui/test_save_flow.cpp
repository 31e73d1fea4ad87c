/*
 * Checks the order in which run_save calls a form's steps and what it hands back. FakeForm
 * supplies the steps and logs each call, while the script answers the popups that follow. A run
 * starts with check; a change then goes through confirm, if the form has one, to write, and a
 * refusal skips both. Either way report and messages come last, and the collected triggers are
 * returned.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/test_driver.h"
#include "ui/save_flow.h"

using namespace ui::testing;

namespace {

constexpr names::Trigger blank{"-BLANK-"};
constexpr names::Trigger space{"-SPACE-"};
constexpr names::Trigger changed{"-CHANGED-"};

// A form whose checks refuse with the given triggers or give the change "7"; every step writes what it
// did to the log, and the messages name the value last written.
struct FakeForm {
    ui::Triggers refusals{};
    bool answer = true;
    // Decides whether the form has a confirm step at all, whereas answer is what that step
    // replies.
    bool asks = true;
    std::vector<std::string> log{};
    // Starts as a word that is no change, so a message made before the write would read "Set to
    // nothing." and fail.
    std::string written = "nothing";

    // The steps capture this form by pointer, so it must stay alive and in place until the run is
    // over.
    ui::SaveSteps<std::string> steps() {
        ui::SaveSteps<std::string> steps{
            .check = [this](ui::Triggers& triggers) -> std::optional<std::string> {
                log.emplace_back("check");
                if (refusals.empty()) {
                    return "7";
                }
                // The triggers say why the check refused; the empty optional is what tells
                // run_save that there is no change to go on with.
                triggers.insert(triggers.end(), refusals.begin(), refusals.end());
                return std::nullopt;
            },
            .write =
                [this](const std::string& change, ui::Triggers& triggers) {
                    log.push_back("write " + change);
                    written = change;
                    // A successful write reports itself through a trigger too, which is how "Set
                    // to 7." gets its popup.
                    triggers.push_back(changed);
                },
            .report =
                [this](const ui::Triggers& triggers) {
                    log.push_back("report " + std::to_string(triggers.size()));
                },
            .messages =
                [this] {
                    // The table is built when asked for, after the write, so its last text can
                    // name the new value.
                    log.emplace_back("messages");
                    return std::vector<TriggerPopup>{
                        {.trigger = blank, .title = "Incomplete Form", .text = "Blank."},
                        {.trigger = space, .title = "Invalid Input", .text = "Spaced."},
                        {.trigger = changed,
                         .title = "Set",
                         .icon = "success",
                         .text = "Set to " + written + "."},
                    };
                },
        };
        // Without a confirm step the callable stays empty, and run_save goes from check straight
        // to write.
        if (asks) {
            steps.confirm = [this](const std::string& change) {
                log.push_back("confirm " + change);
                return answer;
            };
        }
        return steps;
    }
};

ui::Triggers run(FakeForm& form, Script script) {
    return run_script([&form] { return ui::run_save(form.steps()); }, std::move(script));
}

}  // namespace

TEST(SaveFlow, ARefusalIsNeitherConfirmedNorWrittenAndItsPopupsFollowTheTableOrder) {
    // The refusals are given in the opposite order to the message table, so the popups show which
    // of the two orders is followed.
    FakeForm form{.refusals = {space, blank}};
    const ui::Triggers triggers = run(form, {
                                                expect_popup("Incomplete Form", "Blank."),
                                                press(Qt::Key_Return),
                                                expect_popup("Invalid Input", "Spaced."),
                                                press(Qt::Key_Return),
                                            });
    EXPECT_EQ(form.log, (std::vector<std::string>{"check", "report 2", "messages"}));
    // Only the popups are put in table order; the returned triggers keep the order in which the
    // check added them.
    EXPECT_EQ(triggers, (ui::Triggers{space, blank}));
}

TEST(SaveFlow, OnlyAConfirmedChangeIsWrittenAndTheMessagesNameIt) {
    FakeForm cancelled{.answer = false};
    // The script is empty because a declined change has no trigger and so opens no popup, yet
    // report and messages are still called.
    EXPECT_TRUE(run(cancelled, {}).empty());
    EXPECT_EQ(cancelled.log, (std::vector<std::string>{"check", "confirm 7", "report 0", "messages"}));

    FakeForm confirmed;
    EXPECT_EQ(run(confirmed, {expect_popup("Set", "Set to 7."), press(Qt::Key_Return)}),
              ui::Triggers{changed});
    EXPECT_EQ(confirmed.log,
              (std::vector<std::string>{"check", "confirm 7", "write 7", "report 1", "messages"}));

    FakeForm unasked{.asks = false};
    run(unasked, {expect_popup("Set", "Set to 7."), press(Qt::Key_Return)});
    EXPECT_EQ(unasked.log, (std::vector<std::string>{"check", "write 7", "report 1", "messages"}));
}
