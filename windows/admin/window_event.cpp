// The Event: records in the history log something that changed the profit outside the store's purchases,
// such as spoiled stock or a donation.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "admin/event_keys.h"
#include "admin/info_field_row.h"
#include "common/trigger_popups.h"
#include "data/data.h"
#include "data/operations_entry.h"
#include "forms/event_rules.h"
#include "ui/event_keys.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/save_flow.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

namespace key = keys::event;
constexpr ui::Size field_box{553, 65};

// Both fields are built here so that they get the same box and input width. Only the gap after the
// label differs: the short "Title:" is given 119 and the longer "Amount:" 37, which brings the two
// inputs towards one left edge.
ui::ElementRow event_row(const std::string& label, int gap_after, const std::string& tooltip,
                         ui::Key field_key) {
    return info_field_row(
        12, label, gap_after, tooltip,
        ui::box({.size = field_box, .children = {{ui::input({.key = field_key, .width_characters = 20})}}}));
}

ui::Layout event_layout() {
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("EVENT")}),
        ui::centred({ui::subheading("Record event to history.")}),
        ui::vertical_gap(31),
        event_row("Title:", 119, "Name of what affected profit.", key::title),
        ui::vertical_gap(24),
        event_row("Amount:", 37, "Amount impacting profit, positive or negative.", key::amount),
        ui::vertical_gap(21),
        ui::centred({ui::button({.label = "Go Back [ESC]", .key = keys::go_back}),
                     ui::button({.label = "Submit [ENTER]", .key = key::submit})}),
    };
}

namespace trigger = forms::event_trigger;

// An event that passed the checks: the title as typed and the amount read.
struct CheckedEvent {
    std::string title;
    double amount = 0;
};

// Shows in the fields what the checks made of them; a refused form raises its triggers and gives nothing.
std::optional<CheckedEvent> check_event(ui::Window& window, ui::Triggers& triggers) {
    // Read before the field may be rewritten below. The event carries this text even when the
    // check puts another one in the field.
    const std::string title = window.text_of(key::title);
    const forms::EventFormCheck check = forms::check_event_form(title, window.text_of(key::amount));
    // The amount is written back on every check, a refused one included, while the title is
    // touched only when the check supplies a text for it.
    window.set_text(key::amount, check.amount_text);
    if (check.title_text) {
        window.set_text(key::title, *check.title_text);
    }
    if (check.focus != forms::EventField::none) {
        window.focus(check.focus == forms::EventField::title ? key::title : key::amount);
    }
    // Added after whatever the list already holds, so earlier triggers stay. The empty result
    // means there is no event to confirm or write.
    if (!check.triggers.empty()) {
        triggers.insert(triggers.end(), check.triggers.begin(), check.triggers.end());
        return std::nullopt;
    }
    // Taking the amount without a test relies on check_event_form giving one whenever it raises no
    // trigger. A change to those rules has to keep that promise.
    return CheckedEvent{title, *check.amount};
}

// Shared by the question before saving and the message after it, so both name the event in the
// same words: the title in quotes, then the amount as money.
std::string event_phrase(const CheckedEvent& event) {
    return "\"" + event.title + "\" for " + convert_money(event.amount);
}

// Only the Confirm answer gives true; every other result of the popup means the event is not
// recorded.
bool confirm_event(const CheckedEvent& event) {
    return window_popup_general({.title = "Confirm Event",
                                 .icon = "choice",
                                 .text = "Record " + event_phrase(event) + " to history?",
                                 .button_false = "Cancel",
                                 .button_true = "Confirm"}) == true;
}

// A recorded event empties the form for the next one; its popup then names what was recorded.
void submit_event(ui::Window& window) {
    play_sound("tick");
    // Filled only once record_event has accepted the event. The later steps tell success from
    // refusal by whether it holds something.
    std::optional<CheckedEvent> recorded;
    ui::run_save(ui::SaveSteps<CheckedEvent>{
        .check = [&](ui::Triggers& triggers) { return check_event(window, triggers); },
        .confirm = confirm_event,
        .write =
            [&](const CheckedEvent& event, ui::Triggers& triggers) {
                // On a refusal recorded stays empty, so the report step leaves the typed title and
                // amount in place to be corrected.
                if (std::holds_alternative<Refusal>(record_event(event.title, event.amount))) {
                    triggers.emplace_back(trigger::amount_invalid);  // an amount past what a number holds
                    return;
                }
                // A copy, because the message still needs the title and amount after the fields
                // have been emptied.
                recorded = event;
                triggers.emplace_back(trigger::recorded);
            },
        .report =
            [&](const ui::Triggers&) {
                if (recorded) {
                    window.set_text(key::title, "");
                    window.set_text(key::amount, "");
                    window.focus(key::title);
                }
            },
        .messages =
            [&] { return trigger_popups(forms::event_messages, recorded ? event_phrase(*recorded) : ""); },
    });
}

}  // namespace

// Submitting does not end the loop, so several events can be recorded in one visit. Go Back leads
// to the admin panel, idling to the Welcome window.
WindowState window_event() {
    ui::Window window(ui::main_title("Event"), ui::Size{891, 537}, event_layout());
    return ui::EventLoop<WindowState>(window)
        .back_to(keys::go_back, Qt::Key_Escape, WindowState::admin)
        .leaves_when_idle(get_idle_time(IdleSide::admin), WindowState::welcome)
        .on(key::submit, Qt::Key_Return, [&] { submit_event(window); })
        .first_pass([&] { window.focus(key::title); })
        .run();
}
