// The rule of a refund: what a History purchase row names, whether its user and item can still be told
// apart, and what refunding it gives back, or why it cannot be refunded. Pure functions of the facts, so the
// refund decides them again under its own lock exactly as the window decided them when it asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/journal.h"

// The quantity and item name of a purchase's description, "2 x "Cola" for $1.50 each".
struct PurchaseLine {
    std::int64_t quantity = 0;
    std::string name;
    std::string each;  // the unit price as the description shows it
    bool operator==(const PurchaseLine&) const = default;
};
std::optional<PurchaseLine> read_purchase_description(const std::string& description);

// The username at the end of a History row's User, "Alice Archer (alice)".
std::optional<std::string> read_history_username(const std::string& user);

// A purchase written before purchases were recorded by identity names its user and item only by the
// username in its User and the item's name in its description. Whether such a name still stands for what it
// did: the same one (nothing the journal holds since the purchase gave the name to another or took it
// away), gone (deleted, and nothing took its name since), or no longer to be told apart.
enum class NameStanding { same, gone, unclear };
// From whether an item bears the name now and the journal's entries since the purchase (Name Set, Item
// Created and Item Deleted concern a name).
NameStanding judge_item_name(const std::string& name, bool named_now, const std::vector<JournalEntry>& since);
// From whether a user has the username now and the journal's entries since (User Registered, User Deleted).
NameStanding judge_username(const std::string& username, bool registered_now,
                            const std::vector<JournalEntry>& since);

// What the books hold when a refund is asked for.
struct RefundFacts {
    std::size_t highlighted = 0;  // how many rows are highlighted; the fields below are of the one row
    std::int64_t purchase_identifier = 0;
    std::string action{};
    std::string description{};
    std::optional<std::string> user{};  // none for a guest
    double total = 0;
    double profit = 0;
    bool refunded = false;  // already refunded, whether or not its refund row is still there
    // The item bought, when it still exists: its ID, name and stock now.
    std::optional<std::int64_t> item_identifier{};
    std::optional<std::string> item_name{};
    std::optional<std::int64_t> item_stock{};
    // The buyer, when the account still exists: its username and balance now.
    std::optional<std::string> username{};
    std::optional<double> user_balance{};
    // A purchase from before purchases were recorded whose user or item can no longer be told apart.
    bool user_unclear = false;
    bool item_unclear = false;
};

// Why a purchase is not refunded. Nothing is written for any of them.
enum class RefundRefusal {
    no_selection,      // no row highlighted
    several_rows,      // more than one row highlighted
    not_a_purchase,    // the row is no purchase (or no longer in History)
    already_refunded,  // refunded before, whether or not its refund row is still there
    user_unclear,      // a purchase from before whose user can no longer be told apart
    user_deleted,      // the buyer's account no longer exists
    too_large,         // the balance the refund would make is past what an amount holds
    item_unclear,      // a purchase from before whose item can no longer be told apart
    changed,           // the buyer or the item differs from the refund that was confirmed
};

struct RefundPlan {
    std::int64_t purchase_identifier = 0;              // the History ID of the purchase refunded
    PurchaseLine line;                                 // what was bought, as its description says
    std::optional<std::string> item_name;              // the item's name now, when it still exists
    std::optional<std::string> username;               // whose balance goes back up; none for a guest
    std::optional<std::string> user;                   // the refund row's User, as the purchase's
    std::optional<std::int64_t> item_identifier;       // whose stock goes back up; none when it is gone
    std::optional<std::int64_t> stock_old, stock_new;  // none when the item is gone
    std::optional<double> balance_old, balance_new;    // none for a guest
    double refunded = 0;                               // the money given back
    double total = 0;                                  // the refund row's: the negative of the purchase's
    double profit = 0;
    std::string description;  // the refund row's, naming the purchase's ID
};

using RefundDecision = std::variant<RefundPlan, RefundRefusal>;

RefundDecision decide_refund(const RefundFacts& facts);
