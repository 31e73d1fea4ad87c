// The ledger's operations: one function for each user action that changes the books. Each owns its
// transaction and its journal entry, writes relative to what is stored (checked where it is written, under
// the transaction's lock), and returns what happened: what was done, or which check refused it, in which
// case nothing was written. Windows ask for an operation and show its result; none of them opens a
// transaction or names a column to write it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "data/data.h"

// Why an operation wrote nothing: the stored books, read under the operation's own lock, did not allow it.
enum class Refusal {
    out_of_stock,  // the stored stock no longer holds the quantity
    item_missing,  // no item has the ID (any more)
    user_missing,  // no user has the username (any more)
    not_finite,    // an amount would pass what a number holds
};

// What an operation gives back: what was done, or why nothing was.
template <typename Done>
using Outcome = std::variant<Done, Refusal>;

// A purchase: the stored stock falls by the quantity where it still holds it, and the stored balance is
// charged the total (a guest's amount due lives in the Store, not in the books), with its History row and
// the record of who bought which item, all in one transaction. The price, the profit and the names are the
// stored ones at the moment it is written. Each purchase carries its request, a random text the counter makes
// for it once and the books keep with it: a purchase tried again (after a conflict with another counter, or
// after a commit whose answer was lost with the connection) that finds its request booked already gives
// back what was booked, and is never booked twice.
enum class Buyer { user, admin, guest };  // logged in; the administrator for the user; a guest
struct PurchaseRequest {
    Buyer buyer = Buyer::user;
    std::optional<std::string> username{};  // none for a guest
    std::int64_t item_identifier = 0;
    std::int64_t quantity = 0;  // at least 1
    std::string request{};      // made at random (128 bits, as hexadecimal digits) when left empty
};
struct PurchaseDone {
    std::int64_t history_identifier = 0;
    std::string item_name;
    double price = 0;
    double total = 0;   // price × quantity, in whole cents
    double profit = 0;  // the item's profit × quantity, in whole cents
    std::int64_t stock_old = 0;
    std::int64_t stock_new = 0;
    std::optional<double> balance_old{}, balance_new{};  // none for a guest
};
Outcome<PurchaseDone> purchase_item(const PurchaseRequest& request);
