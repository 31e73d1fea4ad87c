// The administrator's operations on items and users: one function for each action of the Items and Users
// windows that changes the books. Like the purchase (data/operations.h), each owns its transaction and its
// journal entry, checks what it depends on in the stored books under that transaction's lock, writes
// relative to what is stored, and returns what it did or why it wrote nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "data/data.h"
#include "data/operations.h"

// Another item already holds the value in a column where each value is held once (ID, Name, Barcode).
struct ValueTaken {};

// What Save sets of an item: each a column of Items. The picture has an operation of its own.
enum class ItemProperty { id, name, price, profit, stock, barcode, reorder_level, restock_to };

struct ItemPropertyColumn {
    ItemProperty property;
    std::string_view column;  // in Items
    bool unique;              // no two items hold the same value (none aside)
};
inline constexpr std::array<ItemPropertyColumn, 8> item_property_columns{{
    {ItemProperty::id, "ID", true},
    {ItemProperty::name, "Name", true},
    {ItemProperty::price, "Price", false},
    {ItemProperty::profit, "Profit", false},
    {ItemProperty::stock, "Stock", false},
    {ItemProperty::barcode, "Barcode", true},
    {ItemProperty::reorder_level, "Reorder Level", false},
    {ItemProperty::restock_to, "Restock To", false},
}};
constexpr const ItemPropertyColumn& item_property_column(ItemProperty property) {
    return item_property_columns[static_cast<std::size_t>(property)];
}

// What Save sets of a user besides the balance: each a column of Users.
enum class UserProperty { first_name, last_name, locked };

// A property set: the stored value it replaced and the one written.
struct PropertySet {
    Value value_old;
    Value value_new;
};

// A new item: the lowest ID no item has, "New Item n" with the lowest n no item's name has, everything else
// at its default; journaled as created. Never refused.
struct ItemCreated {
    std::int64_t identifier = 0;
    std::string name;
};
ItemCreated create_item();

// One property of the item with this ID, journaled with the values before and after. Refused when no item
// has the ID, when an amount would pass what a number holds (not_finite), and when another item holds the
// value in a unique column (ValueTaken). A new ID carries the item's recorded purchases with it.
using ItemPropertyOutcome = std::variant<PropertySet, Refusal, ValueTaken>;
ItemPropertyOutcome set_item_property(std::int64_t identifier, ItemProperty property, const Value& value);

// The item's picture set (PNG data as read_item_picture makes it) or, with none, removed; journaled as
// added, changed or removed, never with its bytes. Refused when no item has the ID.
struct PictureSet {
    bool had_picture = false;
};
Outcome<PictureSet> set_item_picture(std::int64_t identifier, const std::optional<Blob>& picture);

// The item deleted, journaled with the stock it had; its History rows stay, its purchases no longer name
// it. Refused when no item has the ID.
struct ItemDeleted {
    std::int64_t stock = 0;
};
Outcome<ItemDeleted> delete_item(std::int64_t identifier);

// A first name, a last name (texts) or the locked status (0 or 1) of the user, journaled with the values
// before and after. Refused when no user has the username.
Outcome<PropertySet> set_user_property(const std::string& username, UserProperty property,
                                       const Value& value);

// The balance set to the amount typed, journaled, with the notification that tells the user the balance
// now set (replacing the balance messages waiting). Refused when no user has the username, or when the
// amount is no finite number.
struct BalanceSet {
    double balance_old = 0;
    double balance_new = 0;
};
Outcome<BalanceSet> set_user_balance(const std::string& username, double balance);

// A payment: the amount added to the balance as stored when it is written, rounded to cents, with its
// History row (the balances before and after, the amount as its total) and the notification that tells
// the user of it (merged with one still waiting). Refused when no user has the username, or when the new
// balance would pass what a number holds.
struct PaymentRecorded {
    std::int64_t history_identifier = 0;
    double balance_old = 0;
    double balance_new = 0;
};
Outcome<PaymentRecorded> record_payment(const std::string& username, double amount);

// The user deleted with the notifications waiting, journaled with the balance the user had; the History
// rows that name the user stay. Refused when no user has the username.
struct UserDeleted {
    double balance = 0;
};
Outcome<UserDeleted> delete_user(const std::string& username);

// The administrator opening the Store as the user, journaled. Refused when no user has the username.
struct LoggedInAsUser {};
Outcome<LoggedInAsUser> log_in_as_user(const std::string& username);
