// The Stock window's quantity: a whole number, at least 1 received and at least 0 counted; and the texts
// the success popups name.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "forms/stock_rules.h"

namespace {

using forms::StockAction;
namespace trigger = forms::stock_trigger;

}  // namespace

// A blank text is told apart from one that is no whole number, and the lower limit then depends on
// the action: 0 is refused as received but accepted as counted.
TEST(StockRules, AQuantityIsAWholeNumberOfAtLeastOneReceivedOrNoneCounted) {
    const struct {
        StockAction action;
        std::string typed;
        forms::Trigger raised;
        // Also decides the branch in the loop: an empty question means that a refusal is expected.
        std::string question;  // for a change
    } cases[] = {
        {StockAction::receive, "", trigger::quantity_blank, ""},
        {StockAction::count, "   ", trigger::quantity_blank, ""},
        {StockAction::receive, "twelve", trigger::quantity_invalid, ""},
        {StockAction::count, "1.5", trigger::quantity_invalid, ""},
        {StockAction::receive, "99999999999999999999", trigger::quantity_invalid, ""},
        {StockAction::receive, "0", trigger::received_low, ""},
        {StockAction::receive, "-3", trigger::received_low, ""},
        {StockAction::count, "-1", trigger::counted_low, ""},
        {StockAction::receive, " +012 ", trigger::received, "Add 12 to the selected item's stock?"},
        {StockAction::count, "0", trigger::counted, "Set the selected item's stock to 0, as counted?"},
    };
    // " +012 " is read as 12, without its spaces, plus sign and leading zero. Twenty nines do not
    // fit a 64-bit integer and are refused as invalid, not cut down.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.typed);
        const forms::Decision decision = forms::check_stock_quantity(test.action, test.typed);
        if (test.question.empty()) {
            // Has to be an ASSERT, since std::get throws when the decision holds the other
            // alternative.
            ASSERT_TRUE(std::holds_alternative<forms::Refusal>(decision));
            EXPECT_EQ(std::get<forms::Refusal>(decision).trigger, test.raised);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<forms::Change>(decision));
        const auto& change = std::get<forms::Change>(decision);
        EXPECT_EQ(change.trigger, test.raised);
        EXPECT_EQ(change.question, test.question);
        EXPECT_EQ(change.field_text, change.shown);
        // Checks only that a change names a trigger for its refusal, not which one.
        EXPECT_TRUE(change.refused.has_value());
    }
}

TEST(StockRules, TheCountSaysWhatWentMissingOrWasFoundAtCost) {
    EXPECT_EQ(forms::stock_received_shown(3, 15), "from 3 to 15");
    EXPECT_EQ(forms::stock_counted_shown(20, 20, 0.0), "20, as expected");
    // 17 counted against 20 is 3 fewer, and the cost of -2.7 is shown as a loss without its minus
    // sign. With equal counts, as above, no money is named.
    EXPECT_EQ(forms::stock_counted_shown(20, 17, -2.7), "17: 3 fewer than expected, a loss of $2.70");
    EXPECT_EQ(forms::stock_counted_shown(0, 1000, 200.0), "1000: 1000 more than expected, $200.00 found");
}
