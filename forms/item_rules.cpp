/*
 * Decides what saving one typed property of an item leads to: a refusal that carries a trigger, or
 * a change that carries the new value and the question to confirm it. check_item_property finds
 * the property's row in a constant table and calls the check named there with the typed text, the
 * item's current value and a callback that tells whether another value is taken. The checks
 * compare with the current value before they test ranges, and ask the callback last, so input that
 * fails earlier never reaches it. Nothing is stored here and no state is kept between calls. The
 * same table ties each property to its triggers and messages, so a check and its lists have to
 * change together.
 */
#include "forms/item_rules.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "forms/text_rules.h"
#include "forms/whole_number.h"

namespace forms {

namespace {

// Reads the number first, then tests it against the current id, the lower bound and the ids in
// use. With a current id of 5, "5" gives id_same, "0" gives id_low, and "8" reaches taken and
// becomes a change if no item holds it.
Decision check_id(const std::string& typed, const Value& current, const ItemValueTaken& taken) {
    const std::optional<std::int64_t> number = parse_whole_number(typed);
    if (!number) {
        // Text that gives no number has two causes: only spaces (or nothing) is id_blank, while
        // anything else, such as "abc" or a number beyond 64 bits, is id_invalid.
        return Refusal{is_blank(typed) ? item_trigger::id_blank : item_trigger::id_invalid};
    }
    if (*number == value_whole_number(current)) {
        return Refusal{item_trigger::id_same};
    }
    if (*number < 1) {
        return Refusal{item_trigger::id_low};
    }
    // A database that cannot answer is no bad input: its failure goes on to the caller.
    if (taken(ItemProperty::id, Value{*number})) {
        return Refusal{item_trigger::id_taken};
    }
    // The question is built from the number read, not from the text, so " 7 " asks about "7".
    Change change = ask(Value{*number}, "Set the selected item's id to \"" + std::to_string(*number) + "\"?",
                        typed, item_trigger::id_changed);
    // The checks that end in a number set this to the same trigger as unreadable text; those for a
    // name, a barcode or a removal leave it as ask made it.
    change.refused = item_trigger::id_invalid;
    return change;
}

// A name is judged exactly as typed: it is refused rather than corrected, so a value that gets
// through is stored with the same characters the user entered.
Decision check_name(const std::string& typed, const Value& current, const ItemValueTaken& taken) {
    // Comes before the form rules, so a stored name that would break them, such as one with a
    // double space, is still reported as unchanged when saved as it is.
    if (Value{typed} == current) {
        return Refusal{item_trigger::name_same};
    }
    // Has to precede the test for excessive spaces: normal_spaces turns "  " into "", so a blank
    // name would otherwise be reported as name_space. A lone tab is not blank by is_blank, which
    // removes U+0020 only, and does end up as name_space.
    if (is_blank(typed)) {
        return Refusal{item_trigger::name_blank};
    }
    // Both reasons share one trigger: " Cola" and "Cola  Zero" fail the first test, a name with a
    // line separator or a zero width space inside fails the second.
    if (has_excessive_spaces(typed) || contains_refused_character(typed)) {
        return Refusal{item_trigger::name_space};
    }
    if (taken(ItemProperty::name, Value{typed})) {
        return Refusal{item_trigger::name_taken};
    }
    return ask(Value{typed}, "Set the selected item's name to \"" + typed + "\"?", typed,
               item_trigger::name_changed);
}

// Price and Profit: the same checks with their own question and triggers.
struct AmountTriggers {
    // Filled by position in check_price and check_profit. The members all have one type, so
    // swapped arguments would still compile and raise the wrong popup.
    Trigger invalid, same, low, changed;
};

// The word goes into the question, and the triggers tell price and profit apart; all else is
// common to both. No uniqueness is asked for, as two items may share a price or a profit.
Decision check_amount(const std::string& word, const AmountTriggers& triggers, const std::string& typed,
                      const Value& current) {
    double amount = 0;
    try {
        // Only std::invalid_argument is taken to mean bad input; another exception goes on to the
        // caller.
        amount = convert_money(typed);
    } catch (const std::invalid_argument&) {
        return Refusal{triggers.invalid};
    }
    // Compares the amounts and not the texts, so another way to write the current amount counts as
    // the same. It comes before the sign test, so a current negative amount typed again is
    // reported as the same, not as low.
    if (amount == value_amount(current)) {
        return Refusal{triggers.same};
    }
    // A negative zero passes this test, because -0.0 < 0 is false; the addition below then removes
    // its sign.
    if (amount < 0) {
        return Refusal{triggers.low};
    }
    // Must stand before the conversion to text, so that the question and the field show the zero
    // without a sign too.
    amount += 0.0;  // -0 is stored as 0
    const std::string money = convert_money(amount);
    Change change =
        ask(Value{amount}, "Set the selected item's " + word + " to " + money + "?", money, triggers.changed);
    // The field takes the amount in its money form, the same text that the question shows, in
    // place of what was typed.
    change.field_text = money;
    change.refused = triggers.invalid;
    return change;
}

// The last parameter is unused and unnamed, but the signature has to match the others, since the
// table holds one type of check for every property.
Decision check_price(const std::string& typed, const Value& current, const ItemValueTaken&) {
    using namespace item_trigger;
    return check_amount("price", {price_invalid, price_same, price_low, price_changed}, typed, current);
}

Decision check_profit(const std::string& typed, const Value& current, const ItemValueTaken&) {
    using namespace item_trigger;
    return check_amount("profit", {profit_invalid, profit_same, profit_low, profit_changed}, typed, current);
}

// An empty field has no trigger of its own here: it holds no number and so is stock_invalid. Zero
// is accepted, and with a current stock of 3, " 012 " becomes a change to 12 whose question and
// field both show "12".
Decision check_stock(const std::string& typed, const Value& current, const ItemValueTaken&) {
    const std::optional<std::int64_t> number = parse_whole_number(typed);
    if (!number) {
        return Refusal{item_trigger::stock_invalid};
    }
    // Tested before the sign, so a stock that is already negative and is typed again gives
    // stock_same rather than stock_low.
    if (*number == value_whole_number(current)) {
        return Refusal{item_trigger::stock_same};
    }
    if (*number < 0) {
        return Refusal{item_trigger::stock_low};
    }
    const std::string shown = std::to_string(*number);
    Change change = ask(Value{*number}, "Set the selected item's stock to " + shown + "?", shown,
                        item_trigger::stock_changed);
    change.field_text = shown;
    change.refused = item_trigger::stock_invalid;
    return change;
}

// The reorder level and the Restock To: a whole number of at least 0 as the stock is, or nothing at all,
// which means no warning; an empty Value field saved removes the number.
struct LevelTriggers {
    // Filled by position, like AmountTriggers: the order here must match the lists in
    // check_reorder_level and check_restock_to, which the compiler cannot verify.
    Trigger invalid, same, low, blank, changed, removed;
};

// Handles two kinds of change, a number set and a number removed. From no level, "" is refused as
// blank and "0" is a change to 0; from a level of 4, "" removes it, "4" is the same and "-1" is
// low.
Decision check_level(const std::string& word, const LevelTriggers& triggers, const std::string& typed,
                     const Value& current) {
    // An empty Value means that the item has no such number, which is not the same as 0.
    const bool none = std::holds_alternative<std::monostate>(current);
    // Has to come before the parsing, which would turn an empty field into the invalid trigger. A
    // field of only spaces counts as empty as well.
    if (is_blank(typed)) {
        if (none) {
            return Refusal{triggers.blank};
        }
        // The empty Value is what removes the number. The field text is set to empty too, so that
        // spaces typed to clear the field do not stay in it.
        Change change = ask(Value{}, "Remove the selected item's " + word + "?", "", triggers.removed);
        change.field_text = "";
        return change;
    }
    const std::optional<std::int64_t> number = parse_whole_number(typed);
    if (!number) {
        return Refusal{triggers.invalid};
    }
    // The test of none keeps an absent number from being read as a whole number, and lets 0 be set
    // where there was nothing.
    if (!none && *number == value_whole_number(current)) {
        return Refusal{triggers.same};
    }
    if (*number < 0) {
        return Refusal{triggers.low};
    }
    const std::string shown = std::to_string(*number);
    Change change = ask(Value{*number}, "Set the selected item's " + word + " to " + shown + "?", shown,
                        triggers.changed);
    change.field_text = shown;
    change.refused = triggers.invalid;
    return change;
}

Decision check_reorder_level(const std::string& typed, const Value& current, const ItemValueTaken&) {
    using namespace item_trigger;
    return check_level("reorder level",
                       {reorder_level_invalid, reorder_level_same, reorder_level_low, reorder_level_blank,
                        reorder_level_changed, reorder_level_removed},
                       typed, current);
}

Decision check_restock_to(const std::string& typed, const Value& current, const ItemValueTaken&) {
    using namespace item_trigger;
    return check_level("restock target",
                       {restock_to_invalid, restock_to_same, restock_to_low, restock_to_blank,
                        restock_to_changed, restock_to_removed},
                       typed, current);
}

// Compares barcodes as text, so "0123" and "123" are different. An empty text removes an existing
// barcode, but a text of spaces does not: unlike check_level, it is refused as barcode_space.
Decision check_barcode(const std::string& typed, const Value& current, const ItemValueTaken& taken) {
    // Null when the current value holds no text, which is how an item without a barcode is told
    // from one that has one.
    const auto* barcode = std::get_if<std::string>(&current);
    if (barcode != nullptr && *barcode == typed) {
        return Refusal{item_trigger::barcode_same};
    }
    // Nothing to remove: the item has no barcode and none was typed.
    if (barcode == nullptr && typed.empty()) {
        return Refusal{item_trigger::barcode_blank};
    }
    if (contains_space(typed) || contains_refused_character(typed)) {
        return Refusal{item_trigger::barcode_space};
    }
    // An empty text skips the question of use, because a removal claims no barcode that another
    // item could hold.
    if (!typed.empty() && taken(ItemProperty::barcode, Value{typed})) {
        return Refusal{item_trigger::barcode_taken};
    }
    if (typed.empty()) {
        return ask(Value{}, "Remove the selected item's barcode?", "", item_trigger::barcode_removed);
    }
    return ask(Value{typed}, "Set the selected item's barcode to \"" + typed + "\"?", typed,
               item_trigger::barcode_changed);
}

// Popup titles shared by the message tables below; a title used by one property alone is written
// out in its row.
constexpr const char* invalid = "Invalid Input";
constexpr const char* incomplete = "Incomplete Form";
constexpr const char* set = "Item Property Set";

// Every property's Save may find the item gone.
constexpr TriggerText missing_message = item_missing_message;

// Each property has a pair of lists, the triggers its Save may raise and a message for each of
// them, kept in the same order. A new trigger in a check needs an entry in both, and both array
// sizes raised. A %s in a message stands for the value shown, so messages of a removal have none.
constexpr std::array<Trigger, 7> id_triggers{
    item_trigger::id_same, item_trigger::id_blank,   item_trigger::id_invalid, item_trigger::id_taken,
    item_trigger::id_low,  item_trigger::id_changed, item_trigger::missing};
constexpr std::array<TriggerText, 7> id_messages{{
    {item_trigger::id_same, invalid, "warning", "The id entered is already in use."},
    {item_trigger::id_blank, invalid, "warning", "The id must not be left blank."},
    {item_trigger::id_invalid, invalid, "warning", "The id must be a whole number greater than zero."},
    {item_trigger::id_taken, "ID Unavailable", "warning", "The id entered is being used by another item."},
    {item_trigger::id_low, invalid, "warning", "The id must be greater than zero."},
    {item_trigger::id_changed, set, "success", "The selected item's ID has been set to \"%s\"."},
    missing_message,
}};
constexpr std::array<Trigger, 6> name_triggers{item_trigger::name_same,    item_trigger::name_taken,
                                               item_trigger::name_blank,   item_trigger::name_space,
                                               item_trigger::name_changed, item_trigger::missing};
constexpr std::array<TriggerText, 6> name_messages{{
    {item_trigger::name_same, invalid, "warning", "The name entered is already in use."},
    {item_trigger::name_taken, "Name Unavailable", "warning",
     "The name entered is being used by another item."},
    {item_trigger::name_blank, incomplete, "warning", "The name must not be left blank."},
    {item_trigger::name_space, invalid, "warning", "The name must not contain excessive spaces."},
    {item_trigger::name_changed, set, "success", "The selected item's name has been set to \"%s\"."},
    missing_message,
}};
// Price, profit and stock have no blank or taken trigger, since check_amount and check_stock
// return neither.
constexpr std::array<Trigger, 5> price_triggers{item_trigger::price_same, item_trigger::price_low,
                                                item_trigger::price_invalid, item_trigger::price_changed,
                                                item_trigger::missing};
constexpr std::array<TriggerText, 5> price_messages{{
    {item_trigger::price_same, invalid, "warning", "The price entered is already in use."},
    {item_trigger::price_low, invalid, "warning", "The price entered must not be negative."},
    {item_trigger::price_invalid, invalid, "warning", "The price entered must be a non-negative amount."},
    {item_trigger::price_changed, set, "warning", "The selected item's price has been set to %s."},
    missing_message,
}};
constexpr std::array<Trigger, 5> profit_triggers{item_trigger::profit_same, item_trigger::profit_low,
                                                 item_trigger::profit_invalid, item_trigger::profit_changed,
                                                 item_trigger::missing};
constexpr std::array<TriggerText, 5> profit_messages{{
    {item_trigger::profit_same, invalid, "warning", "The profit entered is already in use."},
    {item_trigger::profit_low, invalid, "warning", "The profit entered must not be negative."},
    {item_trigger::profit_invalid, invalid, "warning", "The profit entered must be a non-negative amount."},
    {item_trigger::profit_changed, set, "warning", "The selected item's profit has been set to %s."},
    missing_message,
}};
constexpr std::array<Trigger, 5> stock_triggers{item_trigger::stock_same, item_trigger::stock_low,
                                                item_trigger::stock_invalid, item_trigger::stock_changed,
                                                item_trigger::missing};
constexpr std::array<TriggerText, 5> stock_messages{{
    {item_trigger::stock_same, invalid, "warning", "The stock entered is already in use."},
    {item_trigger::stock_low, invalid, "warning", "The stock entered must not be negative."},
    {item_trigger::stock_invalid, invalid, "warning", "The stock must be a non-negative whole number."},
    {item_trigger::stock_changed, set, "warning", "The selected item's stock has been set to %s."},
    missing_message,
}};
// Blank and removed are separate outcomes of an empty field: blank when there was no number to
// begin with, removed when there was one.
constexpr std::array<Trigger, 7> reorder_level_triggers{item_trigger::reorder_level_same,
                                                        item_trigger::reorder_level_low,
                                                        item_trigger::reorder_level_invalid,
                                                        item_trigger::reorder_level_blank,
                                                        item_trigger::reorder_level_changed,
                                                        item_trigger::reorder_level_removed,
                                                        item_trigger::missing};
constexpr std::array<TriggerText, 7> reorder_level_messages{{
    {item_trigger::reorder_level_same, invalid, "warning", "The reorder level entered is already in use."},
    {item_trigger::reorder_level_low, invalid, "warning", "The reorder level entered must not be negative."},
    {item_trigger::reorder_level_invalid, invalid, "warning",
     "The reorder level must be a non-negative whole number, or empty for no warning."},
    {item_trigger::reorder_level_blank, incomplete, "warning",
     "The reorder level is already empty: no low stock is warned of."},
    {item_trigger::reorder_level_changed, set, "success",
     "The selected item's reorder level has been set to %s."},
    {item_trigger::reorder_level_removed, set, "success",
     "The selected item's reorder level has been removed: its low stock is no longer warned of."},
    missing_message,
}};
constexpr std::array<Trigger, 7> restock_to_triggers{
    item_trigger::restock_to_same,  item_trigger::restock_to_low,     item_trigger::restock_to_invalid,
    item_trigger::restock_to_blank, item_trigger::restock_to_changed, item_trigger::restock_to_removed,
    item_trigger::missing};
constexpr std::array<TriggerText, 7> restock_to_messages{{
    {item_trigger::restock_to_same, invalid, "warning", "The restock target entered is already in use."},
    {item_trigger::restock_to_low, invalid, "warning", "The restock target entered must not be negative."},
    {item_trigger::restock_to_invalid, invalid, "warning",
     "The restock target must be a non-negative whole number, or empty for none."},
    {item_trigger::restock_to_blank, incomplete, "warning", "The restock target is already empty."},
    {item_trigger::restock_to_changed, set, "success",
     "The selected item's restock target has been set to %s."},
    {item_trigger::restock_to_removed, set, "success",
     "The selected item's restock target has been removed: the shopping list names no quantity to buy."},
    missing_message,
}};
constexpr std::array<Trigger, 7> barcode_triggers{
    item_trigger::barcode_same,  item_trigger::barcode_blank,   item_trigger::barcode_space,
    item_trigger::barcode_taken, item_trigger::barcode_changed, item_trigger::barcode_removed,
    item_trigger::missing};
constexpr std::array<TriggerText, 7> barcode_messages{{
    {item_trigger::barcode_same, invalid, "warning", "The barcode entered is already in use."},
    {item_trigger::barcode_blank, incomplete, "warning", "The barcode is already empty."},
    {item_trigger::barcode_space, invalid, "warning", "The barcode must not contain excessive spaces."},
    {item_trigger::barcode_taken, "Barcode Unavailable", "warning",
     "The barcode entered is being used by another item."},
    {item_trigger::barcode_changed, set, "warning", "The selected item's barcode has been set to \"%s\"."},
    {item_trigger::barcode_removed, set, "warning", "The selected item's barcode has been removed."},
    missing_message,
}};

// One row per property, in enum order. The trigger after the check is given just for the id, name
// and barcode, the properties whose checks ask whether a value is taken. The image has no property
// to set, no check and no messages, so its null check must be tested before a call. The rows refer
// to the arrays above instead of copying them, which works because those live as long as the
// program.
constexpr std::array<ItemFieldForm, 9> fields{{
    {ItemField::id, "ID", ItemProperty::id, ItemValueShown::cell, check_id, item_trigger::id_taken,
     id_triggers, id_messages},
    {ItemField::name, "Name", ItemProperty::name, ItemValueShown::cell, check_name, item_trigger::name_taken,
     name_triggers, name_messages},
    {ItemField::price,
     "Price",
     ItemProperty::price,
     ItemValueShown::cell,
     check_price,
     {},
     price_triggers,
     price_messages},
    {ItemField::profit,
     "Profit",
     ItemProperty::profit,
     ItemValueShown::cell,
     check_profit,
     {},
     profit_triggers,
     profit_messages},
    {ItemField::stock,
     "Stock",
     ItemProperty::stock,
     ItemValueShown::cell,
     check_stock,
     {},
     stock_triggers,
     stock_messages},
    {ItemField::reorder_level,
     "Reorder Level",
     ItemProperty::reorder_level,
     ItemValueShown::whole_number,
     check_reorder_level,
     {},
     reorder_level_triggers,
     reorder_level_messages},
    {ItemField::restock_to,
     "Restock To",
     ItemProperty::restock_to,
     ItemValueShown::whole_number,
     check_restock_to,
     {},
     restock_to_triggers,
     restock_to_messages},
    {ItemField::barcode, "Barcode", ItemProperty::barcode, ItemValueShown::text, check_barcode,
     item_trigger::barcode_taken, barcode_triggers, barcode_messages},
    {ItemField::image, "Image", std::nullopt, ItemValueShown::none, nullptr, {}, {}, {}},
}};

// The table is read by its field's place in the enum.
constexpr bool in_enum_order() {
    // With the Price row moved to index 1, for example, its enum value 2 would differ from the
    // index and the result would be false.
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (static_cast<std::size_t>(fields[index].field) != index) {
            return false;
        }
    }
    return true;
}
// Stops the build when rows are out of order, since item_field_form would otherwise hand out
// another property's check and messages. It looks at the rows present, so a value added at the end
// of the enum needs its row added as well.
static_assert(in_enum_order());

}  // namespace

// The span refers to the constant table, so it stays valid for the whole run.
std::span<const ItemFieldForm> item_field_forms() {
    return fields;
}

const ItemFieldForm& item_field_form(ItemField field) {
    // The enum value is the index itself, with no search; at throws std::out_of_range for a value
    // beyond the table.
    return fields.at(static_cast<std::size_t>(field));
}

// Matches the whole name with its letter case: "Reorder Level" is found, "reorder level" gives
// nothing.
std::optional<ItemField> find_item_field(std::string_view name) {
    const auto* found = std::find_if(fields.begin(), fields.end(),
                                     [name](const ItemFieldForm& form) { return form.name == name; });
    return found != fields.end() ? std::optional(found->field) : std::nullopt;
}

Decision check_item_property(ItemField field, const std::string& typed, const Value& current,
                             const ItemValueTaken& taken) {
    const ItemFieldForm& form = item_field_form(field);
    // True for the image, which has no typed text to check. Asking for it is a mistake of the
    // caller and not of the user, hence an exception and not a refusal.
    if (form.check == nullptr) {
        throw std::invalid_argument("Save checks no \"" + std::string(form.name) + "\" of an item.");
    }
    // An exception thrown by taken passes through here to the caller, so a failed lookup is never
    // turned into a refusal.
    return form.check(typed, current, taken);
}

}  // namespace forms
