// The Items form: each property the Property drop-down offers, in one table that the rules, Save and the
// list all read: its name, the column it sets, how its value shows in the Value field, its check and its
// messages.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/data.h"
#include "data/operations_admin.h"
#include "forms/decision.h"

namespace forms {

// What the Items form's Save raises, property by property.
namespace item_trigger {
inline constexpr Trigger id_same{"-ID_SAME-"};
inline constexpr Trigger id_blank{"-ID_BLANK-"};
inline constexpr Trigger id_invalid{"-ID_INVALID-"};
inline constexpr Trigger id_taken{"-ID_TAKEN-"};
inline constexpr Trigger id_low{"-ID_LOW-"};
inline constexpr Trigger id_changed{"-ID_CHANGED-"};
inline constexpr Trigger name_same{"-NAME_SAME-"};
inline constexpr Trigger name_taken{"-NAME_TAKEN-"};
inline constexpr Trigger name_blank{"-NAME_BLANK-"};
inline constexpr Trigger name_space{"-NAME_SPACE-"};
inline constexpr Trigger name_changed{"-NAME_CHANGED-"};
inline constexpr Trigger price_same{"-PRICE_SAME-"};
inline constexpr Trigger price_low{"-PRICE_LOW-"};
inline constexpr Trigger price_invalid{"-PRICE_INVALID-"};
inline constexpr Trigger price_changed{"-PRICE_CHANGED-"};
inline constexpr Trigger profit_same{"-PROFIT_SAME-"};
inline constexpr Trigger profit_low{"-PROFIT_LOW-"};
inline constexpr Trigger profit_invalid{"-PROFIT_INVALID-"};
inline constexpr Trigger profit_changed{"-PROFIT_CHANGED-"};
inline constexpr Trigger stock_same{"-STOCK_SAME-"};
inline constexpr Trigger stock_low{"-STOCK_LOW-"};
inline constexpr Trigger stock_invalid{"-STOCK_INVALID-"};
inline constexpr Trigger stock_changed{"-STOCK_CHANGED-"};
inline constexpr Trigger reorder_level_same{"-REORDER_LEVEL_SAME-"};
inline constexpr Trigger reorder_level_low{"-REORDER_LEVEL_LOW-"};
inline constexpr Trigger reorder_level_invalid{"-REORDER_LEVEL_INVALID-"};
inline constexpr Trigger reorder_level_blank{"-REORDER_LEVEL_BLANK-"};
inline constexpr Trigger reorder_level_changed{"-REORDER_LEVEL_CHANGED-"};
inline constexpr Trigger reorder_level_removed{"-REORDER_LEVEL_REMOVED-"};
inline constexpr Trigger restock_to_same{"-RESTOCK_TO_SAME-"};
inline constexpr Trigger restock_to_low{"-RESTOCK_TO_LOW-"};
inline constexpr Trigger restock_to_invalid{"-RESTOCK_TO_INVALID-"};
inline constexpr Trigger restock_to_blank{"-RESTOCK_TO_BLANK-"};
inline constexpr Trigger restock_to_changed{"-RESTOCK_TO_CHANGED-"};
inline constexpr Trigger restock_to_removed{"-RESTOCK_TO_REMOVED-"};
inline constexpr Trigger barcode_same{"-BARCODE_SAME-"};
inline constexpr Trigger barcode_blank{"-BARCODE_BLANK-"};
inline constexpr Trigger barcode_space{"-BARCODE_SPACE-"};
inline constexpr Trigger barcode_taken{"-BARCODE_TAKEN-"};
inline constexpr Trigger barcode_changed{"-BARCODE_CHANGED-"};
inline constexpr Trigger barcode_removed{"-BARCODE_REMOVED-"};
// The item is gone from the books (another writer deleted it): nothing was written.
inline constexpr Trigger missing{"-ITEM_MISSING-"};
}  // namespace item_trigger

// What the window says when the selected item is gone, after a Save and wherever else it finds it gone.
inline constexpr TriggerText item_missing_message{item_trigger::missing, "Item Unavailable", "warning",
                                                  "The selected item no longer exists."};

// The Property drop-down of the Items window, in its order.
enum class ItemField { id, name, price, profit, stock, reorder_level, restock_to, barcode, image };

// Whether another item already holds this value of a unique property (the ID, the name or the barcode). It
// may throw when the database cannot answer.
using ItemValueTaken = std::function<bool(ItemProperty property, const Value& value)>;

// How the Value field shows the selected item's value: as the table's cell does, as the text (empty for
// none), as a whole number in digits (empty for none), or not at all (the Modify button stands in the
// field's place).
enum class ItemValueShown { cell, text, whole_number, none };

struct ItemFieldForm {
    ItemField field;
    std::string_view name;             // as the Property drop-down shows it
    std::optional<ItemProperty> sets;  // the column Save writes; none for the picture
    ItemValueShown shown;              // in the Value field
    // The checks in their order, or none for the picture, which Save does not set.
    Decision (*check)(const std::string& typed, const Value& current, const ItemValueTaken& taken);
    std::optional<Trigger> taken_trigger;   // raised when the write finds another item holding the value
    std::span<const Trigger> triggers;      // every one its Save raises, each with its row of messages
    std::span<const TriggerText> messages;  // in the order the window shows them
};

// Every property of the drop-down, in its order (indexed by ItemField).
std::span<const ItemFieldForm> item_field_forms();
const ItemFieldForm& item_field_form(ItemField field);
// The property the drop-down names so, if any.
std::optional<ItemField> find_item_field(std::string_view name);

// The checks of one property (not the picture) in their order: the typed text against the item's current
// value of that property, then against the other items. A failure of `taken` is thrown on, never reported
// as a refusal.
Decision check_item_property(ItemField field, const std::string& typed, const Value& current,
                             const ItemValueTaken& taken);

}  // namespace forms
