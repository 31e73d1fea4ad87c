// What the History window's Refund Purchase makes of the highlighted rows: a popup that refuses, or the
// question to confirm and everything the refund writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace forms {

// The quantity and item name of a purchase's description, "2 x "Cola" for $1.50 each".
struct PurchaseLine {
    std::int64_t quantity = 0;
    std::string name;
    std::string each;  // the unit price as the description shows it
};
std::optional<PurchaseLine> read_purchase_description(const std::string& description);

// The username at the end of a History row's User, "Alice Archer (alice)".
std::optional<std::string> read_history_username(const std::string& user);

// What the window knows when Refund Purchase is pressed.
struct RefundFacts {
    std::size_t highlighted = 0;  // how many rows are highlighted; the fields below are of the one row
    std::int64_t purchase_identifier = 0;
    std::string action{};
    std::string description{};
    std::optional<std::string> user{};  // none for a guest
    double total = 0;
    double profit = 0;
    bool refunded = false;  // already refunded, whether or not its refund row is still there
    std::optional<std::int64_t> item_stock{};  // the stock of the item of that name, when it still exists
    std::optional<double> user_balance{};      // the user's balance, when the user still exists
};

struct RefundRefusal {
    std::string title;
    std::string text;
};

struct RefundPlan {
    std::int64_t purchase_identifier = 0;  // the History ID of the purchase refunded
    std::string question;                  // the Confirm popup's text
    std::optional<std::string> username;   // whose balance goes back up; none for a guest
    std::optional<std::string> user;       // the refund row's User, as the purchase's
    std::string item_name;
    std::optional<std::int64_t> stock_old, stock_new;  // none when the item is gone
    std::optional<double> balance_old, balance_new;    // none for a guest
    double refunded = 0;                               // the money given back
    double total = 0;                                  // the refund row's: the negative of the purchase's
    double profit = 0;
    std::string description;  // the refund row's, naming the purchase's ID
};

using RefundDecision = std::variant<RefundRefusal, RefundPlan>;

RefundDecision decide_refund(const RefundFacts& facts);

}  // namespace forms
