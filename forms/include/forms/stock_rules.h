// The Stock window's form: what Receive and Count make of the typed quantity, and the popup of every
// trigger they raise, one list per action beside its messages.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "forms/decision.h"

namespace forms {

namespace stock_trigger {
inline constexpr Trigger selection_missing{"-STOCK_SELECTION_MISSING-"};
inline constexpr Trigger quantity_blank{"-QUANTITY_BLANK-"};
inline constexpr Trigger quantity_invalid{"-QUANTITY_INVALID-"};
inline constexpr Trigger received_low{"-QUANTITY_RECEIVED_LOW-"};
inline constexpr Trigger counted_low{"-QUANTITY_COUNTED_LOW-"};
inline constexpr Trigger too_many{"-STOCK_TOO_MANY-"};
inline constexpr Trigger count_too_large{"-STOCK_COUNT_TOO_LARGE-"};
inline constexpr Trigger item_missing{"-STOCK_ITEM_MISSING-"};
inline constexpr Trigger received{"-STOCK_RECEIVED-"};
inline constexpr Trigger counted{"-STOCK_COUNTED-"};
}  // namespace stock_trigger

// Receive adds the quantity to the stock; Count sets the stock to it.
enum class StockAction { receive, count };

// The typed quantity: a whole number, at least 1 received or at least 0 counted. The change's value is the
// quantity; its question names it. What the success popup names is known only once written, so the
// window fills it in (stock_received_shown, stock_counted_shown).
Decision check_stock_quantity(StockAction action, const std::string& typed);

// "from 3 to 15"
std::string stock_received_shown(std::int64_t stock_old, std::int64_t stock_new);
// "17, as expected", "17: 3 fewer than expected, a loss of $2.70", "22: 2 more than expected, $1.80 found"
std::string stock_counted_shown(std::int64_t expected, std::int64_t counted, double value);

inline constexpr std::array<Trigger, 7> receive_triggers{
    stock_trigger::selection_missing, stock_trigger::quantity_blank, stock_trigger::quantity_invalid,
    stock_trigger::received_low,      stock_trigger::too_many,       stock_trigger::item_missing,
    stock_trigger::received};
inline constexpr std::array<TriggerText, 7> receive_messages{{
    {stock_trigger::selection_missing, "Missing Selection", "warning",
     "An item must be selected to receive its stock."},
    {stock_trigger::quantity_blank, "Incomplete Form", "warning", "The quantity must not be left blank."},
    {stock_trigger::quantity_invalid, "Invalid Input", "warning",
     "The quantity received must be a whole number greater than zero."},
    {stock_trigger::received_low, "Invalid Input", "warning",
     "The quantity received must be greater than zero."},
    {stock_trigger::too_many, "Invalid Input", "warning", "The stock cannot hold that many more."},
    {stock_trigger::item_missing, "Item Unavailable", "warning", "The selected item no longer exists."},
    {stock_trigger::received, "Stock Received", "success", "The selected item's stock has been raised %s."},
}};

inline constexpr std::array<Trigger, 7> count_triggers{stock_trigger::selection_missing,
                                                       stock_trigger::quantity_blank,
                                                       stock_trigger::quantity_invalid,
                                                       stock_trigger::counted_low,
                                                       stock_trigger::count_too_large,
                                                       stock_trigger::item_missing,
                                                       stock_trigger::counted};
inline constexpr std::array<TriggerText, 7> count_messages{{
    {stock_trigger::selection_missing, "Missing Selection", "warning",
     "An item must be selected to count its stock."},
    {stock_trigger::quantity_blank, "Incomplete Form", "warning", "The quantity must not be left blank."},
    {stock_trigger::quantity_invalid, "Invalid Input", "warning",
     "The quantity counted must be a non-negative whole number."},
    {stock_trigger::counted_low, "Invalid Input", "warning", "The quantity counted must not be negative."},
    {stock_trigger::count_too_large, "Invalid Input", "warning",
     "The difference counted is worth more than the books can hold."},
    {stock_trigger::item_missing, "Item Unavailable", "warning", "The selected item no longer exists."},
    {stock_trigger::counted, "Stock Counted", "success", "Counted %s."},
}};

}  // namespace forms
