// The Event: records in the history log something that changed the profit outside the store's purchases,
// such as spoiled stock or a donation.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data.h"
#include "forms/text_rules.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/info_field_row.h"
#include "windows/windows.h"

namespace {

constexpr const char* key_title = "-INPUT_TITLE-";
constexpr const char* key_amount = "-INPUT_AMOUNT-";
constexpr const char* key_go_back = "-BUTTON_GO_BACK-";
constexpr const char* key_submit = "-BUTTON_SUBMIT-";
constexpr ui::Size field_box{553, 65};

ui::ElementRow event_row(const std::string& label, int gap_after, const std::string& tooltip,
                         const std::string& key) {
    return info_field_row(
        12, label, gap_after, tooltip,
        ui::box({.size = field_box, .children = {{ui::input({.key = key, .width_characters = 20})}}}));
}

ui::Layout event_layout() {
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("EVENT")}),
        ui::centred({ui::subheading("Record event to history.")}),
        ui::vertical_gap(31),
        event_row("Title:", 119, "Name of what affected profit.", key_title),
        ui::vertical_gap(24),
        event_row("Amount:", 37, "Amount impacting profit, positive or negative.", key_amount),
        ui::vertical_gap(21),
        ui::centred({ui::button({.label = "Go Back [ESC]", .key = key_go_back}),
                     ui::button({.label = "Submit [ENTER]", .key = key_submit})}),
    };
}

const std::vector<TriggerPopup> event_messages{
    {"-TITLE_BLANK-", "Incomplete Form", "warning", "The title must not be left blank."},
    {"-TITLE_SPACE-", "Invalid Input", "warning", "The title must not contain excessive spaces."},
    {"-AMOUNT_BLANK-", "Incomplete Form", "warning", "The amount must not be left blank."},
    {"-AMOUNT_INVALID-", "Invalid Input", "warning", "The amount must be a dollar amount."},
};

// The checks of one Submit, amount first and title last, so the focus ends on the topmost field that
// failed. The amount is set when it could be read.
std::vector<std::string> check_event_form(ui::Window& window, std::optional<double>& amount) {
    std::vector<std::string> triggers;
    amount.reset();
    const std::string amount_text = window.text_of(key_amount);
    if (forms::is_blank(amount_text)) {
        window.set_text(key_amount, "");
        window.focus(key_amount);
        append_triggers(triggers, "-AMOUNT_BLANK-");
    } else {
        try {
            amount = convert_money(amount_text);
            window.set_text(key_amount, convert_money(*amount));
        } catch (const std::invalid_argument&) {
            window.set_text(key_amount, "");
            window.focus(key_amount);
            append_triggers(triggers, "-AMOUNT_INVALID-");
        }
    }
    const std::string title = window.text_of(key_title);
    const bool title_blank = forms::is_blank(title);
    if (title_blank) {
        window.set_text(key_title, "");
        window.focus(key_title);
        append_triggers(triggers, "-TITLE_BLANK-");
    }
    // Runs even when the title is blank, so a title of spaces alone is reported on both counts.
    if (forms::has_excessive_spaces(title)) {
        window.set_text(key_title, forms::normal_spaces(title));
        // The repaired title is where the user looks next, unless another field failed.
        if (triggers.empty()) {
            window.focus(key_title);
        }
        append_triggers(triggers, "-TITLE_SPACE-");
    }
    return triggers;
}

}  // namespace

std::string window_event() {
    ui::Window window(ui::main_title("Event"), ui::Size{891, 537}, event_layout());

    for (;;) {
        const ui::Event event = window.read();
        if (event == key_go_back || event == ui::close_attempted) {
            play_sound("tick");
            window.close();
            return "admin";
        }
        if (event == key_submit) {
            play_sound("tick");
            std::optional<double> amount;
            const std::vector<std::string> triggers = check_event_form(window, amount);
            if (!triggers.empty()) {
                show_trigger_popups(triggers, event_messages);
                continue;
            }
            const std::string title = window.text_of(key_title);
            const std::string amount_text = convert_money(*amount);
            const std::optional<bool> answer =
                window_popup_general({.title = "Confirm Event",
                                      .icon = "choice",
                                      .text = "Record \"" + title + "\" for " + amount_text + " to history?",
                                      .button_false = "Cancel",
                                      .button_true = "Confirm"});
            if (answer != true) {
                continue;
            }
            append_history({.mode = "Admin", .action = "Event", .description = title, .profit = *amount});
            window.set_text(key_title, "");
            window.set_text(key_amount, "");
            window.focus(key_title);
            window_popup_general({.title = "Event Recorded",
                                  .icon = "success",
                                  .text = "Recorded \"" + title + "\" for " + amount_text + " to history.",
                                  .button_true = "Okay"});
            continue;
        }
        if (window.first_pass()) {
            window.bind(Qt::Key_Escape, key_go_back);
            window.bind(Qt::Key_Return, key_submit);
            window.focus(key_title);
            finish_first_pass(window);
        }
    }
}
