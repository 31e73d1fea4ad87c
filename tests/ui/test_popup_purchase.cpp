/*
 * Drives the purchase popup with scripted keys and clicks and checks the quantity it answers, or
 * the empty optional of a cancel. Apart from the refusals at the end, which call the popup
 * directly, a case opens it inside run_script with a list of steps that change the quantity, check
 * the details text and finally close the popup. The details text holds both the quantity and its
 * total, so one comparison covers the two after a change. Played sounds are a record kept beside
 * this, read by expect_sounds within a script and by take_played_sounds after it.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data.h"
#include "testing/test_driver.h"
#include "ui/play_sound.h"
#include "ui/popups.h"

using namespace ui::testing;

namespace {

// The popup as the Store opens it: the total's money text is the caller's.
PopupPurchase purchase_of(std::string name, std::int64_t stock, double price) {
    // The price is captured by value because the popup asks for totals long after this function
    // has returned.
    return {.name = std::move(name), .stock = stock, .total_text = [price](std::int64_t quantity) {
                return convert_money(price * static_cast<double>(quantity));
            }};
}

// The popup is built and opened inside the lambda, so it runs under the script from its first
// event. The name is fixed to "Crisps", which the expected texts below rely on.
std::optional<std::int64_t> run_purchase(std::int64_t stock, double price, Script script) {
    return run_script([stock, price] { return window_popup_purchase(purchase_of("Crisps", stock, price)); },
                      std::move(script));
}

// This only makes a step: the list of steps is complete before the popup opens, and the comparison
// is made when the script gets there.
Step expect_details(const std::string& text) {
    return expect_text(keys::popup_purchase::details, text);
}

}  // namespace

TEST(WindowPopupPurchase, OpensAtOneWithThePriceAsTotal) {
    const auto quantity = run_purchase(3, 1.5,
                                       {
                                           expect_title("Confirm Purchase"),
                                           expect_details("Purchase x 1 \"Crisps\" for $1.50?"),
                                           expect_sounds({"pop"}),
                                           press(Qt::Key_Return),
                                       });
    EXPECT_EQ(quantity, 1);
    // The "pop" of the opening is no longer in the list because expect_sounds in the script has
    // already taken it. What is left is the one tick of the confirming Return.
    EXPECT_EQ(ui::take_played_sounds(), std::vector<std::string>{"tick"});
}

TEST(WindowPopupPurchase, QuantityAndTotalFollowUpAndDown) {
    // The quantity goes 1, 2, 3, 2, 1, mixing keys and buttons to show that both move the same
    // number. These four changes give the four ticks after the opening "pop".
    const auto quantity = run_purchase(5, 1.5,
                                       {
                                           press(Qt::Key_Up),
                                           expect_details("Purchase x 2 \"Crisps\" for $3.00?"),
                                           click(keys::popup_purchase::button_increase),
                                           expect_details("Purchase x 3 \"Crisps\" for $4.50?"),
                                           click(keys::popup_purchase::button_decrease),
                                           press(Qt::Key_Down),
                                           expect_details("Purchase x 1 \"Crisps\" for $1.50?"),
                                           expect_sounds({"pop", "tick", "tick", "tick", "tick"}),
                                           press(Qt::Key_Up),
                                           click(keys::popup_purchase::button_confirm),
                                       });
    // The last Up leaves 2 rather than the opening 1, so an answer that ignored the changes would
    // fail here.
    EXPECT_EQ(quantity, 2);
}

TEST(WindowPopupPurchase, QuantityWrapsAtBothEnds) {
    // Down from 1 gives the stock; Up from the stock gives 1.
    EXPECT_EQ(run_purchase(5, 2.0,
                           {press(Qt::Key_Down), expect_details("Purchase x 5 \"Crisps\" for $10.00?"),
                            press(Qt::Key_Return)}),
              5);
    // Four Ups lead from 1 to the stock of 5, whose total is 5 x 2.0 = $10.00. The fifth goes
    // round to 1 instead of 6.
    EXPECT_EQ(run_purchase(5, 2.0,
                           {press(Qt::Key_Up), press(Qt::Key_Up), press(Qt::Key_Up), press(Qt::Key_Up),
                            expect_details("Purchase x 5 \"Crisps\" for $10.00?"), press(Qt::Key_Up),
                            expect_details("Purchase x 1 \"Crisps\" for $2.00?"), press(Qt::Key_Return)}),
              1);
    // With a stock of 1 both ends are the same quantity, so neither direction may leave 1.
    EXPECT_EQ(run_purchase(1, 2.0,
                           {press(Qt::Key_Up), expect_details("Purchase x 1 \"Crisps\" for $2.00?"),
                            press(Qt::Key_Down), expect_details("Purchase x 1 \"Crisps\" for $2.00?"),
                            press(Qt::Key_Return)}),
              1);
}

TEST(WindowPopupPurchase, ShowsTheCallersTextOfEachQuantitysTotal) {
    // Records each quantity the popup asks a total for. The callback holds a reference to it, so
    // it must outlive the popup, which is closed by the time run_script returns.
    std::vector<std::int64_t> asked;
    const PopupPurchase purchase{.name = "Crisps", .stock = 3, .total_text = [&asked](std::int64_t quantity) {
                                     asked.push_back(quantity);
                                     return "<total of " + std::to_string(quantity) + ">";
                                 }};
    EXPECT_EQ(
        run_script([&purchase] { return window_popup_purchase(purchase); },
                   {expect_details("Purchase x 1 \"Crisps\" for <total of 1>?"), press(Qt::Key_Down),
                    expect_details("Purchase x 3 \"Crisps\" for <total of 3>?"), press(Qt::Key_Return)}),
        3);
    // One call for the opening and one for the change: Down goes from 1 straight to 3, so 2 is not
    // asked for. A further call on confirming would also fail this.
    EXPECT_EQ(asked, (std::vector<std::int64_t>{1, 3}));
}

TEST(WindowPopupPurchase, CancelAnswersNothing) {
    struct Way {
        std::string name;
        Step step;
    };
    const std::vector<Way> ways{
        {.name = "Escape", .step = press(Qt::Key_Escape)},
        {.name = "Cancel button", .step = click(keys::popup_purchase::button_cancel)},
        {.name = "close button", .step = close_window()},
    };
    for (const Way& way : ways) {
        // The three ways share one expectation, so the trace tells which of them failed.
        SCOPED_TRACE(way.name);
        // Up first makes the quantity 2, which shows that a cancel drops a changed quantity as
        // well as an untouched one.
        EXPECT_EQ(run_purchase(4, 1.0, {press(Qt::Key_Up), way.step}), std::nullopt);
    }
}

TEST(WindowPopupPurchase, ANameThatLooksLikeMarkupIsShownAsTyped) {
    run_script([] { return window_popup_purchase(purchase_of("<b>Crisps</b> &amp; Dip", 2, 1.0)); },
               {
                   press(Qt::Key_Up),  // the changed text too
                   check("the details are as wide as every character of the text",
                         [](ui::Window& window) {
                             const auto* label =
                                 qobject_cast<QLabel*>(window.widget(keys::popup_purchase::details));
                             // A failed assertion leaves just this lambda, before the null label
                             // is used.
                             ASSERT_NE(label, nullptr);
                             EXPECT_EQ(label->text().toStdString(),
                                       "Purchase x 2 \"<b>Crisps</b> &amp; Dip\" for $2.00?");
                             // text() gives back the same string whether or not the label reads it
                             // as markup, so the width is the real proof: as markup the tags would
                             // take no room and "&amp;" would shrink to one character, making the
                             // label narrower than the plain text.
                             EXPECT_GE(label->sizeHint().width(),
                                       QFontMetrics(label->font()).horizontalAdvance(label->text()));
                         }),
                   press(Qt::Key_Return),
               });
}

TEST(WindowPopupPurchase, RefusesAnItemOutOfStockOrWithoutItsTotal) {
    // No script runs here to close a popup, so the refusal has to come before any waiting for
    // input. With a stock of 0 there is no quantity from 1 up to the stock to offer.
    EXPECT_THROW(window_popup_purchase(purchase_of("Crisps", 0, 1.0)), std::invalid_argument);
    EXPECT_THROW(window_popup_purchase({.name = "Crisps", .stock = 2, .total_text = nullptr}),
                 std::invalid_argument);  // no total
}
