#include "forms/item_rules.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "forms/text_rules.h"
#include "forms/whole_number.h"

namespace forms {

namespace {

Decision check_id(const std::string& typed, const Value& current, const ItemValueTaken& taken) {
    const std::optional<std::int64_t> number = parse_whole_number(typed);
    if (!number) {
        return Refusal{is_blank(typed) ? "-ID_BLANK-" : "-ID_INVALID-"};
    }
    if (*number == value_whole_number(current)) {
        return Refusal{"-ID_SAME-"};
    }
    if (*number < 1) {
        return Refusal{"-ID_LOW-"};
    }
    // A database that cannot answer is no bad input: its failure goes on to the caller.
    if (taken(ItemProperty::id, Value{*number})) {
        return Refusal{"-ID_TAKEN-"};
    }
    Change change = ask(Value{*number}, "Set the selected item's id to \"" + std::to_string(*number) + "\"?",
                        typed, "-ID_CHANGED-");
    change.refused = "-ID_INVALID-";
    return change;
}

Decision check_name(const std::string& typed, const Value& current, const ItemValueTaken& taken) {
    if (Value{typed} == current) {
        return Refusal{"-NAME_SAME-"};
    }
    if (is_blank(typed)) {
        return Refusal{"-NAME_BLANK-"};
    }
    if (has_excessive_spaces(typed) || contains_refused_character(typed)) {
        return Refusal{"-NAME_SPACE-"};
    }
    if (taken(ItemProperty::name, Value{typed})) {
        return Refusal{"-NAME_TAKEN-"};
    }
    return ask(Value{typed}, "Set the selected item's name to \"" + typed + "\"?", typed, "-NAME_CHANGED-");
}

// Price and Profit: the same checks with their own question and triggers.
Decision check_amount(const std::string& word, const std::string& prefix, const std::string& typed,
                      const Value& current) {
    double amount = 0;
    try {
        amount = convert_money(typed);
    } catch (const std::invalid_argument&) {
        return Refusal{prefix + "_INVALID-"};
    }
    if (amount == value_amount(current)) {
        return Refusal{prefix + "_SAME-"};
    }
    if (amount < 0) {
        return Refusal{prefix + "_LOW-"};
    }
    amount += 0.0;  // -0 is stored as 0
    const std::string money = convert_money(amount);
    Change change = ask(Value{amount}, "Set the selected item's " + word + " to " + money + "?", money,
                        prefix + "_CHANGED-");
    change.field_text = money;
    change.refused = prefix + "_INVALID-";
    return change;
}

Decision check_price(const std::string& typed, const Value& current, const ItemValueTaken&) {
    return check_amount("price", "-PRICE", typed, current);
}

Decision check_profit(const std::string& typed, const Value& current, const ItemValueTaken&) {
    return check_amount("profit", "-PROFIT", typed, current);
}

Decision check_stock(const std::string& typed, const Value& current, const ItemValueTaken&) {
    const std::optional<std::int64_t> number = parse_whole_number(typed);
    if (!number) {
        return Refusal{"-STOCK_INVALID-"};
    }
    if (*number == value_whole_number(current)) {
        return Refusal{"-STOCK_SAME-"};
    }
    if (*number < 0) {
        return Refusal{"-STOCK_LOW-"};
    }
    const std::string shown = std::to_string(*number);
    Change change =
        ask(Value{*number}, "Set the selected item's stock to " + shown + "?", shown, "-STOCK_CHANGED-");
    change.field_text = shown;
    change.refused = "-STOCK_INVALID-";
    return change;
}

Decision check_barcode(const std::string& typed, const Value& current, const ItemValueTaken& taken) {
    const auto* barcode = std::get_if<std::string>(&current);
    if (barcode != nullptr && *barcode == typed) {
        return Refusal{"-BARCODE_SAME-"};
    }
    if (barcode == nullptr && typed.empty()) {
        return Refusal{"-BARCODE_BLANK-"};
    }
    if (contains_space(typed) || contains_refused_character(typed)) {
        return Refusal{"-BARCODE_SPACE-"};
    }
    if (!typed.empty() && taken(ItemProperty::barcode, Value{typed})) {
        return Refusal{"-BARCODE_TAKEN-"};
    }
    if (typed.empty()) {
        return ask(Value{}, "Remove the selected item's barcode?", "", "-BARCODE_REMOVED-");
    }
    return ask(Value{typed}, "Set the selected item's barcode to \"" + typed + "\"?", typed,
               "-BARCODE_CHANGED-");
}

constexpr const char* invalid = "Invalid Input";
constexpr const char* incomplete = "Incomplete Form";
constexpr const char* set = "Item Property Set";

constexpr std::array<TriggerText, 6> id_messages{{
    {"-ID_SAME-", invalid, "warning", "The id entered is already in use."},
    {"-ID_BLANK-", invalid, "warning", "The id must not be left blank."},
    {"-ID_INVALID-", invalid, "warning", "The id must be a whole number greater than zero."},
    {"-ID_TAKEN-", "ID Unavailable", "warning", "The id entered is being used by another item."},
    {"-ID_LOW-", invalid, "warning", "The id must be greater than zero."},
    {"-ID_CHANGED-", set, "success", "The selected item's ID has been set to \"%s\"."},
}};
constexpr std::array<TriggerText, 5> name_messages{{
    {"-NAME_SAME-", invalid, "warning", "The name entered is already in use."},
    {"-NAME_TAKEN-", "Name Unavailable", "warning", "The name entered is being used by another item."},
    {"-NAME_BLANK-", incomplete, "warning", "The name must not be left blank."},
    {"-NAME_SPACE-", invalid, "warning", "The name must not contain excessive spaces."},
    {"-NAME_CHANGED-", set, "success", "The selected item's name has been set to \"%s\"."},
}};
constexpr std::array<TriggerText, 4> price_messages{{
    {"-PRICE_SAME-", invalid, "warning", "The price entered is already in use."},
    {"-PRICE_LOW-", invalid, "warning", "The price entered must not be negative."},
    {"-PRICE_INVALID-", invalid, "warning", "The price entered must be a non-negative amount."},
    {"-PRICE_CHANGED-", set, "warning", "The selected item's price has been set to %s."},
}};
constexpr std::array<TriggerText, 4> profit_messages{{
    {"-PROFIT_SAME-", invalid, "warning", "The profit entered is already in use."},
    {"-PROFIT_LOW-", invalid, "warning", "The profit entered must not be negative."},
    {"-PROFIT_INVALID-", invalid, "warning", "The profit entered must be a non-negative amount."},
    {"-PROFIT_CHANGED-", set, "warning", "The selected item's profit has been set to %s."},
}};
constexpr std::array<TriggerText, 4> stock_messages{{
    {"-STOCK_SAME-", invalid, "warning", "The stock entered is already in use."},
    {"-STOCK_LOW-", invalid, "warning", "The stock entered must not be negative."},
    {"-STOCK_INVALID-", invalid, "warning", "The stock must be a non-negative whole number."},
    {"-STOCK_CHANGED-", set, "warning", "The selected item's stock has been set to %s."},
}};
constexpr std::array<TriggerText, 6> barcode_messages{{
    {"-BARCODE_SAME-", invalid, "warning", "The barcode entered is already in use."},
    {"-BARCODE_BLANK-", incomplete, "warning", "The barcode is already empty."},
    {"-BARCODE_SPACE-", invalid, "warning", "The barcode must not contain excessive spaces."},
    {"-BARCODE_TAKEN-", "Barcode Unavailable", "warning",
     "The barcode entered is being used by another item."},
    {"-BARCODE_CHANGED-", set, "warning", "The selected item's barcode has been set to \"%s\"."},
    {"-BARCODE_REMOVED-", set, "warning", "The selected item's barcode has been removed."},
}};

constexpr std::array<ItemFieldForm, 7> fields{{
    {ItemField::id, "ID", ItemProperty::id, ItemValueShown::cell, check_id, "-ID_TAKEN-", id_messages},
    {ItemField::name, "Name", ItemProperty::name, ItemValueShown::cell, check_name, "-NAME_TAKEN-",
     name_messages},
    {ItemField::price, "Price", ItemProperty::price, ItemValueShown::cell, check_price, {}, price_messages},
    {ItemField::profit,
     "Profit",
     ItemProperty::profit,
     ItemValueShown::cell,
     check_profit,
     {},
     profit_messages},
    {ItemField::stock, "Stock", ItemProperty::stock, ItemValueShown::cell, check_stock, {}, stock_messages},
    {ItemField::barcode, "Barcode", ItemProperty::barcode, ItemValueShown::text, check_barcode,
     "-BARCODE_TAKEN-", barcode_messages},
    {ItemField::image, "Image", std::nullopt, ItemValueShown::none, nullptr, {}, {}},
}};

// The table is read by its field's place in the enum.
constexpr bool in_enum_order() {
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (static_cast<std::size_t>(fields[index].field) != index) {
            return false;
        }
    }
    return true;
}
static_assert(in_enum_order());

}  // namespace

std::span<const ItemFieldForm> item_field_forms() {
    return fields;
}

const ItemFieldForm& item_field_form(ItemField field) {
    return fields.at(static_cast<std::size_t>(field));
}

std::optional<ItemField> find_item_field(std::string_view name) {
    const auto* found = std::find_if(fields.begin(), fields.end(),
                                     [name](const ItemFieldForm& form) { return form.name == name; });
    return found != fields.end() ? std::optional(found->field) : std::nullopt;
}

Decision check_item_property(ItemField field, const std::string& typed, const Value& current,
                             const ItemValueTaken& taken) {
    const ItemFieldForm& form = item_field_form(field);
    if (form.check == nullptr) {
        throw std::invalid_argument("Save checks no \"" + std::string(form.name) + "\" of an item.");
    }
    return form.check(typed, current, taken);
}

}  // namespace forms
