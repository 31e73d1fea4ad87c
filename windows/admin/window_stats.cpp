// The Stats: credit, debt and profit as they stand, and the vendor's spendable money worked out from the
// total money the administrator counts.
#include <optional>
#include <string>

#include "admin/info_field_row.h"
#include "admin/stats_keys.h"
#include "data/data.h"
#include "forms/stats_rules.h"
#include "ui/event_keys.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

namespace key = keys::stats;
constexpr ui::Size field_box{405, 65};

// Green for money above zero, red below, grey at zero.
std::string signed_colour(double amount) {
    if (amount > 0) {
        return ui::colour_green;
    }
    return amount < 0 ? ui::colour_red : ui::colour_grey28;
}

// Credit is never below zero; any debt is shown in red.
std::string credit_colour(double credit) {
    return credit > 0 ? ui::colour_green : ui::colour_grey28;
}
std::string debt_colour(double debt) {
    return debt > 0 ? ui::colour_red : ui::colour_grey28;
}

// A click puts the cursor in a figure, so that a key typed there is dropped (restore_figures) instead of
// replacing the highlighted total.
ui::Element figure(ui::Key key, const std::string& text, const std::string& colour) {
    return ui::display(
        {.key = key, .width_characters = 14, .text = text, .background = colour, .click_focus = true});
}

std::string vendor_money_text(const std::optional<double>& vendor_money) {
    return vendor_money ? convert_money(*vendor_money) : "?";
}

ui::ElementRow stats_row(int indent, const std::string& label, int gap_after, const std::string& tooltip,
                         ui::Element field) {
    return info_field_row(indent, label, gap_after, tooltip,
                          ui::box({.size = field_box, .children = {{std::move(field)}}}));
}

struct Figures {
    double credit = 0;
    double debt = 0;
    double profit = 0;
};

ui::Layout stats_layout(const Figures& figures) {
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("STATS")}),
        ui::centred({ui::subheading("Enter total money held to calculate.")}),
        ui::vertical_gap(31),
        stats_row(12, "Total Money:", 141, "Total money held.",
                  ui::input({.key = key::total_money, .width_characters = 15})),
        ui::vertical_gap(24),
        stats_row(10, "Customer Credit:", 57, "Customers' combined credit.",
                  figure(key::customer_credit, convert_money(figures.credit), credit_colour(figures.credit))),
        ui::vertical_gap(24),
        stats_row(10, "Customer Debt:", 86, "Customers' combined debt.",
                  figure(key::customer_debt, convert_money(figures.debt), debt_colour(figures.debt))),
        ui::vertical_gap(24),
        stats_row(
            9, "Estimated Profit:", 63, "Summed from history only.",
            figure(key::estimated_profit, convert_money(figures.profit), signed_colour(figures.profit))),
        ui::vertical_gap(24),
        stats_row(12, "Vendor Money:", 95, "Spendable money.",
                  figure(key::vendor_money, "?", ui::colour_grey28)),
        ui::vertical_gap(21),
        ui::centred({ui::button({.label = "Go Back [ESC]", .key = keys::go_back}),
                     ui::button({.label = "Calculate [ENTER]", .key = key::calculate})}),
    };
}

// What Calculate does with the typed total: a refusal forgets the last total and its vendor money, a
// total shows its vendor money, and the same total again says so.
class Calculator {
  public:
    Calculator(ui::Window& window, const Figures& figures) : window_(window), figures_(figures) {}

    // The figures belong to the window: typing into one puts its value back.
    void restore_figures() {
        window_.set_text(key::customer_credit, convert_money(figures_.credit));
        window_.set_text(key::customer_debt, convert_money(figures_.debt));
        window_.set_text(key::estimated_profit, convert_money(figures_.profit));
        window_.set_text(key::vendor_money, vendor_money_text(vendor_money_));
        window_.focus(key::total_money);
    }

    void calculate() {
        play_sound("tick");
        const forms::VendorMoneyCalculation result = forms::calculate_vendor_money(
            window_.text_of(key::total_money), total_money_, figures_.credit, figures_.debt);
        switch (result.outcome) {
            case forms::TotalMoneyOutcome::blank:
                forget_total();
                show_warning("Incomplete Form", "The total money must not be left blank.");
                return;
            case forms::TotalMoneyOutcome::invalid:
                forget_total();
                show_warning("Invalid Input", "The total money must be a dollar amount.");
                return;
            case forms::TotalMoneyOutcome::unchanged:
                show_total(result.total_money);
                show_warning("No Change", "No changes have been made to total money.");
                return;
            case forms::TotalMoneyOutcome::calculated:
                show_total(result.total_money);
                total_money_ = result.total_money;
                vendor_money_ = result.vendor_money;
                window_.set_text(key::vendor_money, convert_money(result.vendor_money));
                window_.set_background(key::vendor_money, signed_colour(result.vendor_money));
                return;
        }
    }

  private:
    static void show_warning(const std::string& title, const std::string& text) {
        window_popup_general({.title = title, .text = text, .button_true = "Okay"});
    }

    void forget_total() {
        total_money_.reset();
        vendor_money_.reset();
        window_.set_text(key::total_money, "");
        window_.focus(key::total_money);
        window_.set_text(key::vendor_money, "?");
        window_.set_background(key::vendor_money, ui::colour_grey28);
    }

    void show_total(double amount) {
        window_.set_text(key::total_money, convert_money(amount));
        window_.highlight_text(key::total_money);
    }

    ui::Window& window_;
    const Figures& figures_;
    std::optional<double> total_money_;
    std::optional<double> vendor_money_;
};

}  // namespace

WindowState window_stats() {
    // Sums of many balances and profits carry binary noise; the figures are the cents the user sees, so a
    // log that nets to nothing shows $0.00 on grey rather than a sliver of profit.
    const Figures figures{forms::shown_stat_figure(get_stat_credit()),
                          forms::shown_stat_figure(get_stat_debt()),
                          forms::shown_stat_figure(get_stat_profit())};
    ui::Window window(ui::main_title("Stats"), ui::Size{946, 804}, stats_layout(figures));
    Calculator calculator(window, figures);

    return ui::EventLoop<WindowState>(window)
        .back_to(keys::go_back, Qt::Key_Escape, WindowState::admin)
        .leaves_when_idle(get_idle_time(IdleSide::admin), WindowState::welcome)
        .on({key::customer_credit, key::customer_debt, key::estimated_profit, key::vendor_money},
            [&] { calculator.restore_figures(); })
        .on(key::calculate, Qt::Key_Return, [&] { calculator.calculate(); })
        .first_pass([&] { window.focus(key::total_money); })
        .run();
}
