#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "forms/refund_rules.h"

namespace {

const std::string cola = "2 x \"Cola\" for $1.50 each";

forms::RefundFacts alice_bought_cola() {
    return {.highlighted = 1,
            .purchase_identifier = 42,
            .action = "Purchase",
            .description = cola,
            .user = "Alice Archer (alice)",
            .total = 3.0,
            .profit = 0.8,
            .item_stock = 18,
            .user_balance = -3.0};
}

}  // namespace

TEST(RefundRules, ReadsTheQuantityNameAndPriceOfAPurchaseAndTheUsername) {
    struct Case {
        std::string description;
        std::optional<forms::PurchaseLine> line;
    };
    for (const Case& c : {
             Case{cola, forms::PurchaseLine{2, "Cola", "$1.50"}},
             // A name may hold quotes and " for " itself: it ends at the last quote before the price.
             Case{"10 x \"Say \"hi\" for me\" for $1,000.00 each",
                  forms::PurchaseLine{10, "Say \"hi\" for me", "$1,000.00"}},
             Case{"x \"Cola\" for $1.50 each", std::nullopt},
             Case{"0 x \"Cola\" for $1.50 each", std::nullopt},
             Case{"two x \"Cola\" for $1.50 each", std::nullopt},
             Case{"2 x \"Cola\" for $1.50", std::nullopt},
             Case{"Paid $5.00", std::nullopt},
             Case{"", std::nullopt},
         }) {
        SCOPED_TRACE(c.description);
        const auto line = forms::read_purchase_description(c.description);
        ASSERT_EQ(line.has_value(), c.line.has_value());
        if (line) {
            EXPECT_EQ(line->quantity, c.line->quantity);
            EXPECT_EQ(line->name, c.line->name);
            EXPECT_EQ(line->each, c.line->each);
        }
    }
    EXPECT_EQ(forms::read_history_username("Alice Archer (alice)"), "alice");
    // A username holds no space, so it starts after the last " (", whatever brackets the names hold.
    EXPECT_EQ(forms::read_history_username("Bo (Bob) Ng (b(o)"), "b(o");
    EXPECT_EQ(forms::read_history_username("Alice Archer"), std::nullopt);
    EXPECT_EQ(forms::read_history_username("Alice Archer ()"), std::nullopt);
}

TEST(RefundRules, RefusesWhatCannotBeRefunded) {
    struct Case {
        std::string what;
        forms::RefundFacts facts;
        std::string title;
    };
    forms::RefundFacts none = alice_bought_cola();
    none.highlighted = 0;
    forms::RefundFacts two = alice_bought_cola();
    two.highlighted = 2;
    forms::RefundFacts payment = alice_bought_cola();
    payment.action = "Payment";
    payment.description = "Paid $5.00";
    forms::RefundFacts odd = alice_bought_cola();
    odd.description = "Spoiled milk";
    forms::RefundFacts twice = alice_bought_cola();
    twice.refunded = true;
    forms::RefundFacts user_gone = alice_bought_cola();
    user_gone.user_balance = std::nullopt;
    forms::RefundFacts no_username = alice_bought_cola();
    no_username.user = "Alice Archer";
    // Both written into the database by hand: the balance the refund would make is past any amount.
    forms::RefundFacts too_large = alice_bought_cola();
    too_large.total = 1e308;
    too_large.user_balance = 1e308;
    for (const Case& c : {
             Case{"nothing highlighted", none, "Missing Selection"},
             Case{"two rows", two, "Too Many Rows"},
             Case{"a payment", payment, "Not a Purchase"},
             Case{"a purchase row whose description is not one", odd, "Not a Purchase"},
             Case{"refunded already", twice, "Already Refunded"},
             Case{"the user deleted", user_gone, "User Deleted"},
             Case{"a user without a username", no_username, "User Deleted"},
             Case{"a balance that would pass what an amount holds", too_large, "Refund Too Large"},
         }) {
        SCOPED_TRACE(c.what);
        const forms::RefundDecision decision = forms::decide_refund(c.facts);
        ASSERT_TRUE(std::holds_alternative<forms::RefundRefusal>(decision));
        EXPECT_EQ(std::get<forms::RefundRefusal>(decision).title, c.title);
        EXPECT_FALSE(std::get<forms::RefundRefusal>(decision).text.empty());
    }
}

TEST(RefundRules, APlanGivesTheMoneyAndStockBackAndNegatesTheTotalAndProfit) {
    struct Case {
        std::string what;
        forms::RefundFacts facts;
        std::optional<std::string> username;
        std::optional<double> balance_new;
        std::optional<std::int64_t> stock_new;
        std::string question;
    };
    forms::RefundFacts guest = alice_bought_cola();
    guest.user = std::nullopt;
    guest.user_balance = std::nullopt;
    forms::RefundFacts item_gone = alice_bought_cola();
    item_gone.item_stock = std::nullopt;
    // Bought while far over the debt limit: refunded all the same.
    forms::RefundFacts deep_debt = alice_bought_cola();
    deep_debt.user_balance = -500.1;
    for (const Case& c : {
             Case{"a user", alice_bought_cola(), "alice", 0.0, 20,
                  "Refund 2 x \"Cola\" for $1.50 each to Alice Archer (alice)? Balance -$3.00 → $0.00, stock "
                  "18 → 20."},
             Case{"a guest", guest, std::nullopt, std::nullopt, 20,
                  "Refund 2 x \"Cola\" for $1.50 each to the guest? The $3.00 is handed back in cash, stock "
                  "18 → "
                  "20."},
             Case{"the item deleted", item_gone, "alice", 0.0, std::nullopt,
                  "Refund 2 x \"Cola\" for $1.50 each to Alice Archer (alice)? Balance -$3.00 → $0.00. The "
                  "item "
                  "no longer exists, so no stock is put back."},
             Case{"deep in debt", deep_debt, "alice", -497.1, 20,
                  "Refund 2 x \"Cola\" for $1.50 each to Alice Archer (alice)? Balance -$500.10 → -$497.10, "
                  "stock 18 → 20."},
         }) {
        SCOPED_TRACE(c.what);
        const forms::RefundDecision decision = forms::decide_refund(c.facts);
        ASSERT_TRUE(std::holds_alternative<forms::RefundPlan>(decision));
        const auto& plan = std::get<forms::RefundPlan>(decision);
        EXPECT_EQ(plan.question, c.question);
        EXPECT_EQ(plan.username, c.username);
        EXPECT_EQ(plan.user, c.facts.user);
        EXPECT_EQ(plan.balance_old, c.facts.user_balance);
        EXPECT_EQ(plan.balance_new, c.balance_new);
        EXPECT_EQ(plan.stock_old, c.facts.item_stock);
        EXPECT_EQ(plan.stock_new, c.stock_new);
        EXPECT_EQ(plan.item_name, "Cola");
        EXPECT_EQ(plan.refunded, 3.0);
        EXPECT_EQ(plan.total, -3.0);
        EXPECT_EQ(plan.profit, -0.8);
        EXPECT_EQ(plan.purchase_identifier, 42);
        EXPECT_EQ(plan.description, "Refund of purchase 42: " + cola);
    }
}
