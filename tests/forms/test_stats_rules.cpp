/*
 * Checks how a typed total becomes vendor money: forms::calculate_vendor_money reads the text,
 * compares it with the last total and, if it is new, takes credit and debt away from it. Results
 * are rounded to cents and held within the finite range of a double. forms::shown_stat_figure is
 * checked for the same rounding and limits on a single sum. Amounts are compared exactly, because
 * a rounded result has to be the very double that the literal gives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "forms/stats_rules.h"

using forms::TotalMoneyOutcome;

// Credit $20.00 and debt $7.50, as the figures stand.
TEST(StatsRules, CalculateReadsTheTotalAndWorksOutTheVendorMoney) {
    struct Case {
        std::string typed;
        std::optional<double> last_total = std::nullopt;
        TotalMoneyOutcome outcome;
        // Both amounts stay 0 for a blank or invalid text. An unchanged total leaves vendor_money
        // at 0 too, so the outcome has to be read before the amount.
        double total_money = 0;
        double vendor_money = 0;
    };
    // The vendor money is the total less 20.00 and 7.50: 100 gives 72.5, 27.50 gives 0 and 10
    // gives -17.5. A negative result is a valid one. "1 0" is invalid, as a space inside a number
    // is not skipped.
    for (const Case& c : {
             Case{.typed = "", .outcome = TotalMoneyOutcome::blank},
             Case{.typed = "   ", .last_total = 100.0, .outcome = TotalMoneyOutcome::blank},
             Case{.typed = "ten dollars", .last_total = 100.0, .outcome = TotalMoneyOutcome::invalid},
             Case{.typed = "1 0", .outcome = TotalMoneyOutcome::invalid},
             Case{.typed = "100",
             .outcome = TotalMoneyOutcome::calculated,
             .total_money = 100,
             .vendor_money = 72.5},
             Case{.typed = "$27.50", .outcome = TotalMoneyOutcome::calculated, .total_money = 27.5},
             Case{.typed = "10",
             .last_total = 100.0,
             .outcome = TotalMoneyOutcome::calculated,
             .total_money = 10,
             .vendor_money = -17.5},
             Case{.typed = "-$5",
             .outcome = TotalMoneyOutcome::calculated,
             .total_money = -5,
             .vendor_money = -32.5},
             Case{.typed = "1,000.5",
             .outcome = TotalMoneyOutcome::calculated,
             .total_money = 1000.5,
             .vendor_money = 973},
             // The same amount typed another way is no change; a total of zero is a total all the same.
             Case{.typed = "$100",
             .last_total = 100.0,
             .outcome = TotalMoneyOutcome::unchanged,
             .total_money = 100},
             Case{.typed = "100.004",
             .last_total = 100.0,
             .outcome = TotalMoneyOutcome::unchanged,
             .total_money = 100},
             Case{.typed = "0", .outcome = TotalMoneyOutcome::calculated, .vendor_money = -27.5},
         }) {
        SCOPED_TRACE("\"" + c.typed + "\"");
        const forms::VendorMoneyCalculation result =
            forms::calculate_vendor_money(c.typed, c.last_total, 20.0, 7.5);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.total_money, c.total_money);
        EXPECT_EQ(result.vendor_money, c.vendor_money);
    }
}

// Credit and debt summed from cents carry binary noise; the vendor money is whole cents all the same.
TEST(StatsRules, VendorMoneyIsWholeCents) {
    const double credit = 0.1 + 0.2;  // 0.30000000000000004
    const forms::VendorMoneyCalculation result =
        forms::calculate_vendor_money("0.30", std::nullopt, credit, 0.0);
    // Without rounding, 0.30 less this credit would leave about -5.6e-17 instead of 0.
    EXPECT_EQ(result.vendor_money, 0.0);
    EXPECT_EQ(forms::calculate_vendor_money("1", std::nullopt, 0.1, 0.2).vendor_money, 0.7);
}

// Two balances near the largest number a double holds sum to infinity; every figure and the vendor money
// stay amounts that money text shows.
TEST(StatsRules, SumsBeyondWhatANumberHoldsAreTheLargestAmount) {
    constexpr double largest = std::numeric_limits<double>::max();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double sum, shown;
    };
    // Infinities go to the largest amount of their own sign, and a NaN, which adding opposite
    // infinities would give, to the positive one. 1e308 has to come back as it is, though
    // multiplying it by 100 to round to cents would overflow.
    for (const Case& c :
         {Case{infinity, largest}, Case{-infinity, -largest}, Case{std::nan(""), largest},
          Case{largest, largest}, Case{1e308, 1e308}, Case{0.1 + 0.2, 0.3}, Case{-0.0, 0.0}}) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(forms::shown_stat_figure(c.sum), c.shown);
        // -0.0 equals 0.0, so the comparison above cannot tell them apart; the sign bit shows that
        // no minus is left on a zero.
        EXPECT_FALSE(std::signbit(forms::shown_stat_figure(c.sum)) && c.shown == 0);
    }
    struct Vendor {
        std::string typed;
        double credit, debt, vendor_money;
    };
    // In the first case credit and debt add up to infinity, so 100 less that is held at -largest.
    // In the third, -1e308 less 1e308 passes the limit in the same way.
    for (const Vendor& c : {Vendor{"100", largest, largest, -largest}, Vendor{"1e308", 0, 0, 1e308},
                            Vendor{"-1e308", 1e308, 0, -largest}, Vendor{"1e308", 0, 1e308, 0}}) {
        SCOPED_TRACE(c.typed);
        const forms::VendorMoneyCalculation result =
            forms::calculate_vendor_money(c.typed, std::nullopt, c.credit, c.debt);
        // Reaching the limit is still a calculated result, not an error.
        EXPECT_EQ(result.outcome, TotalMoneyOutcome::calculated);
        EXPECT_EQ(result.vendor_money, c.vendor_money);
    }
}
