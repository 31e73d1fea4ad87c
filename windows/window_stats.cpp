// The Stats: credit, debt and profit as they stand, and the vendor's spendable money worked out from the
// total money the administrator counts.
#include <optional>
#include <stdexcept>
#include <string>

#include "data/data.h"
#include "forms/text_rules.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/info_field_row.h"
#include "windows/windows.h"

namespace {

constexpr const char* key_total_money = "-INPUT_TOTAL_MONEY-";
constexpr const char* key_customer_credit = "-INPUT_CUSTOMER_CREDIT-";
constexpr const char* key_customer_debt = "-INPUT_CUSTOMER_DEBT-";
constexpr const char* key_estimated_profit = "-INPUT_ESTIMATED_PROFIT-";
constexpr const char* key_vendor_money = "-INPUT_VENDOR_MONEY-";
constexpr const char* key_go_back = "-BUTTON_GO_BACK-";
constexpr const char* key_calculate = "-BUTTON_CALCULATE-";
constexpr ui::Size field_box{405, 65};

// Green for money above zero, red below, grey at zero.
std::string signed_colour(double amount) {
    if (amount > 0) {
        return ui::colour_green;
    }
    // An amount of exactly zero falls through both tests to grey. This relies on amounts already
    // rounded to cents, as a remainder of 0.0000001 would come out green.
    return amount < 0 ? ui::colour_red : ui::colour_grey28;
}

// Credit is never below zero; any debt is shown in red.
std::string credit_colour(double credit) {
    return credit > 0 ? ui::colour_green : ui::colour_grey28;
}
std::string debt_colour(double debt) {
    return debt > 0 ? ui::colour_red : ui::colour_grey28;
}

// The figures are displays with a key of their own, so they can be rewritten later and their
// events can be told apart in the loop.
ui::Element figure(const std::string& key, const std::string& text, const std::string& colour) {
    return ui::display({.key = key, .width_characters = 14, .text = text, .background = colour});
}

// The question mark stands for a result that has not been worked out, as distinct from one that
// came to zero.
std::string vendor_money_text(const std::optional<double>& vendor_money) {
    return vendor_money ? convert_money(*vendor_money) : "?";
}

// The input and the figures all pass through here, so they get the same box size and differ only
// in indent, label, gap and tooltip.
ui::ElementRow stats_row(int indent, const std::string& label, int gap_after, const std::string& tooltip,
                         ui::Element field) {
    return info_field_row(indent, label, gap_after, tooltip,
                          ui::box({.size = field_box, .children = {{std::move(field)}}}));
}

// These are read once, when the window opens, and stay the same until it closes. The colours, the
// restored texts and the calculation all use the same rounded values.
struct Figures {
    double credit = 0;
    double debt = 0;
    double profit = 0;
};

// The vendor money starts as a grey "?", the same look that forget_total goes back to, because no
// total has been entered yet.
ui::Layout stats_layout(const Figures& figures) {
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("STATS")}),
        ui::centred({ui::subheading("Enter total money held to calculate.")}),
        ui::vertical_gap(31),
        stats_row(12, "Total Money:", 141, "Total money held.",
                  ui::input({.key = key_total_money, .width_characters = 15})),
        ui::vertical_gap(24),
        stats_row(10, "Customer Credit:", 57, "Customers' combined credit.",
                  figure(key_customer_credit, convert_money(figures.credit), credit_colour(figures.credit))),
        ui::vertical_gap(24),
        stats_row(10, "Customer Debt:", 86, "Customers' combined debt.",
                  figure(key_customer_debt, convert_money(figures.debt), debt_colour(figures.debt))),
        ui::vertical_gap(24),
        stats_row(9, "Estimated Profit:", 63, "Summed from history only.",
                  figure(key_estimated_profit, convert_money(figures.profit), signed_colour(figures.profit))),
        ui::vertical_gap(24),
        stats_row(12, "Vendor Money:", 95, "Spendable money.",
                  figure(key_vendor_money, "?", ui::colour_grey28)),
        ui::vertical_gap(21),
        ui::centred({ui::button({.label = "Go Back [ESC]", .key = key_go_back}),
                     ui::button({.label = "Calculate [ENTER]", .key = key_calculate})}),
    };
}

}  // namespace

std::string window_stats() {
    // Sums of many balances and profits carry binary noise; the figures are the cents the user sees, so a
    // log that nets to nothing shows $0.00 on grey rather than a sliver of profit.
    const Figures figures{round_to_cents(get_stat_credit()), round_to_cents(get_stat_debt()),
                          round_to_cents(get_stat_profit())};
    // The last total that was accepted. It and the vendor money are set together and emptied
    // together, so either both hold a value or neither does.
    std::optional<double> total_money;
    std::optional<double> vendor_money;

    ui::Window window(ui::main_title("Stats"), ui::Size{946, 804}, stats_layout(figures));

    // The figures belong to the window: typing into one puts its value back.
    const auto restore_figures = [&] {
        // The lambda holds references, so the vendor money put back is the latest result, or "?"
        // if there is none. The total money is left as typed; it only gets the focus back.
        window.set_text(key_customer_credit, convert_money(figures.credit));
        window.set_text(key_customer_debt, convert_money(figures.debt));
        window.set_text(key_estimated_profit, convert_money(figures.profit));
        window.set_text(key_vendor_money, vendor_money_text(vendor_money));
        window.focus(key_total_money);
    };
    const auto forget_total = [&] {
        // An unusable entry also drops the earlier total. If 500 was calculated, then the field
        // was submitted blank, a second 500 is calculated afresh and not answered with "No
        // Change".
        total_money.reset();
        vendor_money.reset();
        window.set_text(key_total_money, "");
        window.focus(key_total_money);
        window.set_text(key_vendor_money, "?");
        window.set_background(key_vendor_money, ui::colour_grey28);
    };

    for (;;) {
        const ui::Event event = window.read();
        if (event == key_go_back || event == ui::close_attempted) {
            play_sound("tick");
            window.close();
            return "admin";
        }
        // These four fields are for reading only, so an event from one of them is answered by
        // restoring them all, whichever it was.
        if (event == key_customer_credit || event == key_customer_debt || event == key_estimated_profit ||
            event == key_vendor_money) {
            restore_figures();
            continue;
        }
        if (event == key_calculate) {
            play_sound("tick");
            const std::string typed = window.text_of(key_total_money);
            // Blank is tested before the conversion so that it gets a message of its own and is
            // not reported as an invalid amount.
            if (forms::is_blank(typed)) {
                forget_total();
                window_popup_general({.title = "Incomplete Form",
                                      .text = "The total money must not be left blank.",
                                      .button_true = "Okay"});
                continue;
            }
            double amount = 0;
            try {
                amount = convert_money(typed);
            } catch (const std::invalid_argument&) {
                // A text that cannot be converted clears the old result first, so no vendor money
                // from an earlier total stays on show behind the message.
                forget_total();
                window_popup_general({.title = "Invalid Input",
                                      .text = "The total money must be a dollar amount.",
                                      .button_true = "Okay"});
                continue;
            }
            // The entry is written back in the window's own money format, so a typed 30 becomes
            // $30.00. This comes before the comparison and so happens for a repeated total too.
            window.set_text(key_total_money, convert_money(amount));
            window.highlight_text(key_total_money);
            // An empty optional equals no amount, so the first calculation always goes ahead, even
            // for a total of 0. Afterwards the comparison is between amounts and not texts: 30 and
            // 30.00 are the same total.
            if (total_money == amount) {
                window_popup_general({.title = "No Change",
                                      .text = "No changes have been made to total money.",
                                      .button_true = "Okay"});
                continue;
            }
            total_money = amount;
            vendor_money = round_to_cents(amount - (figures.credit + figures.debt));
            window.set_text(key_vendor_money, convert_money(*vendor_money));
            // The result can fall below zero and then turns red. The background is set each time
            // because the previous result may have had another colour.
            window.set_background(key_vendor_money, signed_colour(*vendor_money));
            continue;
        }
        if (window.first_pass()) {
            // Return triggers Calculate and Escape Go Back, and the cursor starts in the total
            // money, so a total can be typed and worked out without the mouse.
            window.bind(Qt::Key_Escape, key_go_back);
            window.bind(Qt::Key_Return, key_calculate);
            window.focus(key_total_money);
            finish_first_pass(window);
        }
    }
}
