#include "forms/item_rules.h"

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
    if (taken("ID", Value{*number})) {
        return Refusal{"-ID_TAKEN-"};
    }
    Change change =
        ask("ID", Value{*number}, "Set the selected item's id to \"" + std::to_string(*number) + "\"?", typed,
            "-ID_CHANGED-");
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
    if (taken("Name", Value{typed})) {
        return Refusal{"-NAME_TAKEN-"};
    }
    return ask("Name", Value{typed}, "Set the selected item's name to \"" + typed + "\"?", typed,
               "-NAME_CHANGED-");
}

// Price and Profit: the same checks on their own column, question and triggers.
Decision check_amount(const std::string& column, const std::string& word, const std::string& prefix,
                      const std::string& typed, const Value& current) {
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
    Change change = ask(column, Value{amount}, "Set the selected item's " + word + " to " + money + "?",
                        money, prefix + "_CHANGED-");
    change.field_text = money;
    change.refused = prefix + "_INVALID-";
    return change;
}

Decision check_stock(const std::string& typed, const Value& current) {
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
    Change change = ask("Stock", Value{*number}, "Set the selected item's stock to " + shown + "?", shown,
                        "-STOCK_CHANGED-");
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
    if (!typed.empty() && taken("Barcode", Value{typed})) {
        return Refusal{"-BARCODE_TAKEN-"};
    }
    if (typed.empty()) {
        return ask("Barcode", Value{}, "Remove the selected item's barcode?", "", "-BARCODE_REMOVED-");
    }
    return ask("Barcode", Value{typed}, "Set the selected item's barcode to \"" + typed + "\"?", typed,
               "-BARCODE_CHANGED-");
}

}  // namespace

Decision check_item_property(const std::string& property, const std::string& typed, const Value& current,
                             const ItemValueTaken& taken) {
    if (property == "ID") {
        return check_id(typed, current, taken);
    }
    if (property == "Name") {
        return check_name(typed, current, taken);
    }
    if (property == "Price") {
        return check_amount("Price", "price", "-PRICE", typed, current);
    }
    if (property == "Profit") {
        return check_amount("Profit", "profit", "-PROFIT", typed, current);
    }
    if (property == "Stock") {
        return check_stock(typed, current);
    }
    if (property == "Barcode") {
        return check_barcode(typed, current, taken);
    }
    throw std::invalid_argument("An item has no property \"" + property + "\" that Save checks.");
}

}  // namespace forms
