/*
 * Tests the refund of a purchase, from reading the stored text to the plan that undoes it. The
 * text readers recover quantity, name, price and username; decide_refund turns a set of facts into
 * either a refusal or a plan, held in one variant; and the forms functions word the outcome. The
 * last test covers purchases whose names have to be weighed against the journal before they count,
 * which gives one of three standings. The refund facts start from one good purchase, and each case
 * changes what it is about.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "forms/refund_rules.h"

namespace {

// The quantity and price in this text have to agree with the facts below: 2 times $1.50 is the
// total of 3.0, and the 2 is what takes the stock from 18 to 20.
const std::string cola = "2 x \"Cola\" for $1.50 each";

// A purchase that can be refunded, so a case that changes one fact shows what that fact alone
// does. Flags not named here, such as refunded and user_unclear, keep their defaults. The balance
// of -3.0 equals the total owed, so giving it back ends at exactly 0.0.
RefundFacts alice_bought_cola() {
    return {.highlighted = 1,
            .purchase_identifier = 42,
            .action = "Purchase",
            .description = cola,
            .user = "Alice Archer (alice)",
            .total = 3.0,
            .profit = 0.8,
            .item_identifier = 7,
            .item_name = "Cola",
            .item_stock = 18,
            .username = "alice",
            .user_balance = -3.0};
}

}  // namespace

TEST(RefundRules, ReadsTheQuantityNameAndPriceOfAPurchaseAndTheUsername) {
    struct Case {
        std::string description;
        // No value stands for text that is not read as a purchase at all: a quantity of 0 or a
        // missing "each" fails the whole text instead of giving a partial result.
        std::optional<PurchaseLine> line;
    };
    for (const Case& c : {
             Case{cola, PurchaseLine{2, "Cola", "$1.50"}},
             // A name may hold quotes and " for " itself: it ends at the last quote before the price.
             Case{"10 x \"Say \"hi\" for me\" for $1,000.00 each",
                  PurchaseLine{10, "Say \"hi\" for me", "$1,000.00"}},
             Case{"x \"Cola\" for $1.50 each", std::nullopt},
             Case{"0 x \"Cola\" for $1.50 each", std::nullopt},
             Case{"two x \"Cola\" for $1.50 each", std::nullopt},
             Case{"2 x \"Cola\" for $1.50", std::nullopt},
             Case{"Paid $5.00", std::nullopt},
             Case{"", std::nullopt},
         }) {
        SCOPED_TRACE(c.description);
        const auto line = read_purchase_description(c.description);
        // ASSERT leaves the test at once, since going on with a value on one side only would
        // dereference an empty optional. When both sides are empty the test below skips the
        // fields.
        ASSERT_EQ(line.has_value(), c.line.has_value());
        if (line) {
            EXPECT_EQ(line->quantity, c.line->quantity);
            EXPECT_EQ(line->name, c.line->name);
            // The price stays text, with its dollar sign and thousands comma, as in "$1,000.00".
            EXPECT_EQ(line->each, c.line->each);
        }
    }
    EXPECT_EQ(read_history_username("Alice Archer (alice)"), "alice");
    // A username holds no space, so it starts after the last " (", whatever brackets the names hold.
    EXPECT_EQ(read_history_username("Bo (Bob) Ng (b(o)"), "b(o");
    EXPECT_EQ(read_history_username("Alice Archer"), std::nullopt);
    // Empty brackets give no username, the same as no brackets, rather than an empty string.
    EXPECT_EQ(read_history_username("Alice Archer ()"), std::nullopt);
}

TEST(RefundRules, RefusesWhatCannotBeRefunded) {
    struct Case {
        std::string what;
        RefundFacts facts;
        RefundRefusal refusal;
        std::string title;
    };
    // Only the count differs. The facts of a good purchase stay in place, so the refusal has to
    // come from the count.
    RefundFacts none = alice_bought_cola();
    none.highlighted = 0;
    RefundFacts two = alice_bought_cola();
    two.highlighted = 2;
    RefundFacts payment = alice_bought_cola();
    payment.action = "Payment";
    payment.description = "Paid $5.00";
    // The action still says "Purchase", so the refusal has to come from the description, which
    // cannot be read as one.
    RefundFacts odd = alice_bought_cola();
    odd.description = "Spoiled milk";
    RefundFacts twice = alice_bought_cola();
    twice.refunded = true;
    // The user's text is still there while the username is not. A guest's purchase lacks the
    // username too but has no user either, which is what tells a deleted user from a guest.
    RefundFacts user_gone = alice_bought_cola();
    user_gone.username = std::nullopt;
    user_gone.user_balance = std::nullopt;
    // The balance is still there, so the missing username alone must be enough for the refusal.
    RefundFacts no_username = alice_bought_cola();
    no_username.username = std::nullopt;
    // The same missing username and balance as for the deleted user; the flag alone turns the
    // answer into user_unclear.
    RefundFacts user_unclear = alice_bought_cola();
    user_unclear.username = std::nullopt;
    user_unclear.user_balance = std::nullopt;
    user_unclear.user_unclear = true;
    // Missing item facts do not refuse by themselves: a deleted item is refunded without
    // restocking, as the next test shows. The flag is what refuses here.
    RefundFacts item_unclear = alice_bought_cola();
    item_unclear.item_identifier = std::nullopt;
    item_unclear.item_stock = std::nullopt;
    item_unclear.item_unclear = true;
    // Having no user to pay back does not skip the check of the item.
    RefundFacts guest_item_unclear = item_unclear;
    guest_item_unclear.user = std::nullopt;
    guest_item_unclear.username = std::nullopt;
    // Both written into the database by hand: the balance the refund would make is past any amount.
    RefundFacts too_large = alice_bought_cola();
    // 1e308 + 1e308 overflows a double, whose largest value is about 1.8e308, so the sum is
    // infinite.
    too_large.total = 1e308;
    too_large.user_balance = 1e308;
    for (const Case& c : {
             Case{"nothing highlighted", none, RefundRefusal::no_selection, "Missing Selection"},
             Case{"two rows", two, RefundRefusal::several_rows, "Too Many Rows"},
             Case{"a payment", payment, RefundRefusal::not_a_purchase, "Not a Purchase"},
             Case{"a purchase row whose description is not one", odd, RefundRefusal::not_a_purchase,
                  "Not a Purchase"},
             Case{"refunded already", twice, RefundRefusal::already_refunded, "Already Refunded"},
             Case{"the user deleted", user_gone, RefundRefusal::user_deleted, "User Deleted"},
             Case{"a user the purchase no longer names", no_username, RefundRefusal::user_deleted,
                  "User Deleted"},
             Case{"a user from before that cannot be told apart", user_unclear, RefundRefusal::user_unclear,
                  "User Unclear"},
             Case{"an item from before that cannot be told apart", item_unclear, RefundRefusal::item_unclear,
                  "Item Unclear"},
             Case{"a guest's item that cannot be told apart", guest_item_unclear, RefundRefusal::item_unclear,
                  "Item Unclear"},
             Case{"a balance that would pass what an amount holds", too_large, RefundRefusal::too_large,
                  "Refund Too Large"},
         }) {
        SCOPED_TRACE(c.what);
        const RefundDecision decision = decide_refund(c.facts);
        // std::get below throws when the variant holds the other alternative, so the test has to
        // stop here if a plan came back.
        ASSERT_TRUE(std::holds_alternative<RefundRefusal>(decision));
        EXPECT_EQ(std::get<RefundRefusal>(decision), c.refusal);
        // The popup is made from the refusal alone. Its title is pinned for each case, while its
        // text only has to be there.
        const forms::RefundPopup popup = forms::refund_refusal_popup(c.refusal);
        EXPECT_EQ(popup.title, c.title);
        EXPECT_FALSE(popup.text.empty());
    }
}

TEST(RefundRules, APlanGivesTheMoneyAndStockBackAndNegatesTheTotalAndProfit) {
    struct Case {
        std::string what;
        RefundFacts facts;
        std::optional<std::string> username;
        // No value means that side is left alone: a guest has no balance to raise, and a deleted
        // item has no stock to refill.
        std::optional<double> balance_new;
        std::optional<std::int64_t> stock_new;
        std::string question;
    };
    // The user has to go together with the username: a purchase with a user but no username is
    // refused as a deleted user's.
    RefundFacts guest = alice_bought_cola();
    guest.user = std::nullopt;
    guest.username = std::nullopt;
    guest.user_balance = std::nullopt;
    // No item_unclear flag is set, so the item counts as deleted rather than in doubt, and the
    // refund goes ahead with the money alone.
    RefundFacts item_gone = alice_bought_cola();
    item_gone.item_identifier = std::nullopt;
    item_gone.item_name = std::nullopt;
    item_gone.item_stock = std::nullopt;
    // Renamed since the purchase: the stock goes back to it, named as it is now.
    RefundFacts renamed = alice_bought_cola();
    renamed.item_name = "Cola Classic";
    // Bought while far over the debt limit: refunded all the same.
    RefundFacts deep_debt = alice_bought_cola();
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
             Case{"the item renamed", renamed, "alice", 0.0, 20,
                  "Refund 2 x \"Cola\" for $1.50 each to Alice Archer (alice)? Balance -$3.00 → $0.00, stock "
                  "of \"Cola Classic\" 18 → 20."},
             Case{"deep in debt", deep_debt, "alice", -497.1, 20,
                  "Refund 2 x \"Cola\" for $1.50 each to Alice Archer (alice)? Balance -$500.10 → -$497.10, "
                  "stock 18 → 20."},
         }) {
        SCOPED_TRACE(c.what);
        const RefundDecision decision = decide_refund(c.facts);
        ASSERT_TRUE(std::holds_alternative<RefundPlan>(decision));
        const auto& plan = std::get<RefundPlan>(decision);
        // The question is built from the plan alone, so the plan has to carry the old and new
        // amounts and the item's current name. That name appears beside the stock only when it
        // differs from the one in the purchase, as with "Cola Classic".
        EXPECT_EQ(forms::refund_question(plan), c.question);
        EXPECT_EQ(plan.username, c.username);
        EXPECT_EQ(plan.user, c.facts.user);
        EXPECT_EQ(plan.balance_old, c.facts.user_balance);
        // Comparing doubles exactly works for these numbers. -3.0 + 3.0 is 0, and -500.1 and
        // -497.1 both lie between 256 and 512 in size, where doubles are evenly spaced and 3.0 is
        // a multiple of the spacing, so the sum is the very double written as -497.1.
        EXPECT_EQ(plan.balance_new, c.balance_new);
        EXPECT_EQ(plan.stock_old, c.facts.item_stock);
        EXPECT_EQ(plan.stock_new, c.stock_new);
        EXPECT_EQ(plan.item_identifier, c.facts.item_identifier);
        // All cases share one purchase, so the amounts are fixed. The refunded amount is positive,
        // while total and profit are the purchase's with the sign turned, so that purchase and
        // refund add up to zero.
        EXPECT_EQ(plan.refunded, 3.0);
        EXPECT_EQ(plan.total, -3.0);
        EXPECT_EQ(plan.profit, -0.8);
        EXPECT_EQ(plan.purchase_identifier, 42);
        // The purchase's own text is kept whole behind its number: Refund of purchase 42: 2 x
        // "Cola" for $1.50 each.
        EXPECT_EQ(plan.description, "Refund of purchase 42: " + cola);
    }
}

// A purchase from before purchases were recorded: its names count only while the journal since shows
// nothing that gave them to another or took them away.
TEST(RefundRules, ANameFromBeforeStandsOnlyForWhatTheJournalLeftIt) {
    // The subject holds the name together with an ID or username, as in "Candy (ID 1)". In the
    // cases below a deletion gives only the old value, a creation or registration gives neither,
    // and a change gives both.
    const auto entry = [](std::string action, std::string subject, std::optional<std::string> old_value = {},
                          std::optional<std::string> new_value = {}) {
        return JournalEntry{.who = "Admin",
                            .action = std::move(action),
                            .subject = std::move(subject),
                            .value_old = std::move(old_value),
                            .value_new = std::move(new_value)};
    };
    struct ItemCase {
        std::string what;
        // Whether an item bears the name at present. On its own this proves nothing, as the name
        // can have passed to another item since.
        bool named_now;
        std::vector<JournalEntry> since;
        NameStanding standing;
        // Last and with a default, so that only the case about a default item name has to give it.
        std::string name = "Candy";
    };
    // Only entries about the whole name count: deleting "Candy Bar" says nothing about "Candy",
    // and a new price or ID leaves the name where it was. A rename away is unclear even when the
    // name is unused, since the item may live on under its new name, whereas a deletion with no
    // later use is gone. A takeover shows in the journal as the new value of a Name Set or, for a
    // default name, as the subject of an Item Created.
    for (const ItemCase& c : std::vector<ItemCase>{
             {"untouched", true, {}, NameStanding::same},
             {"other items changed, its price and ID too",
              true,
              {entry("Name Set", "Chips (ID 2)", "Chips", "Crisps"),
               entry("Price Set", "Candy (ID 1)", "$1.00", "$2.00"),
               entry("ID Set", "Candy (ID 1)", "1", "9"), entry("Item Deleted", "Candy Bar (ID 4)", "3")},
              NameStanding::same},
             {"renamed away",
              false,
              {entry("Name Set", "Candy (ID 1)", "Candy", "Candy Old")},
              NameStanding::unclear},
             {"renamed away and the name given to another",
              true,
              {entry("Name Set", "Candy (ID 1)", "Candy", "Candy Old"),
               entry("Name Set", "Chips (ID 2)", "Chips", "Candy")},
              NameStanding::unclear},
             {"deleted", false, {entry("Item Deleted", "Candy (ID 1)", "5")}, NameStanding::gone},
             {"deleted and its name given to a new item",
              true,
              {entry("Item Deleted", "Candy (ID 1)", "5"),
               entry("Name Set", "New Item 1 (ID 1)", "New Item 1", "Candy")},
              NameStanding::unclear},
             {"a new item made under its default name",
              true,
              {entry("Item Deleted", "New Item 1 (ID 1)", "0"), entry("Item Created", "New Item 1 (ID 1)")},
              NameStanding::unclear,
              "New Item 1"},
             {"gone without a word", false, {}, NameStanding::gone},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(judge_item_name(c.name, c.named_now, c.since), c.standing);
    }

    struct UserCase {
        std::string what;
        bool registered_now;
        std::vector<JournalEntry> since;
        NameStanding standing;
    };
    // A changed first name keeps the username, so it still stands for the same user. Entries about
    // dan do not touch carol. Once Carol King is deleted and Carol Ng registers as carol, the
    // username exists again but may mean another person, hence unclear.
    for (const UserCase& c : std::vector<UserCase>{
             {"untouched", true, {}, NameStanding::same},
             {"renamed, and another user re-registered",
              true,
              {entry("First Name Set", "Carol King (carol)", "Carol", "Caroline"),
               entry("User Deleted", "Dan Ek (dan)", "$0.00"), entry("User Registered", "Dan Ek (dan)")},
              NameStanding::same},
             {"deleted and registered again",
              true,
              {entry("User Deleted", "Carol King (carol)", "$1.50"),
               entry("User Registered", "Carol Ng (carol)")},
              NameStanding::unclear},
             {"deleted", false, {entry("User Deleted", "Carol King (carol)", "$1.50")}, NameStanding::gone},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(judge_username("carol", c.registered_now, c.since), c.standing);
    }
}
