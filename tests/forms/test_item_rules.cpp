/*
 * Checks how check_item_property judges a text typed for one property of an item, given the
 * property's current value and a callback that says whether another item holds the new one. Each
 * table row gives the input and the expected decision; run_cases looks the property up by name,
 * gets the decision, compares it through expect_decision and then makes sure that its triggers are
 * listed and have messages. A refusal carries a single trigger, so input that breaks several rules
 * also shows which rule comes first. The last test calls the check directly, because a callback
 * that throws leaves no decision to compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "forms/item_rules.h"
#include "forms_expect.h"
#include "refused_characters.h"

using forms_expect::Expected;

namespace {

// One row of a table. The current value is what the item holds now, with an empty Value for
// nothing stored; it decides between "same" and "changed", and for properties that can be removed,
// between "blank" and "removed". An expected decision without a written value stands for a
// refusal.
struct Case {
    std::string property;
    std::string typed;
    Value current;
    Expected expected;
};

// Diet Cola holds ID 2, its name and the barcode ABC123; the database fails on any question about ID 99.
bool taken_by_another(ItemProperty property, const Value& value) {
    if (property == ItemProperty::id && value == Value{std::int64_t{99}}) {
        throw std::runtime_error("the database is locked");
    }
    // The property is part of the key, so ABC123 is taken as a barcode but free as a name. Being
    // static, the set is built on the first call and shared by the later ones.
    static const std::set<std::pair<ItemProperty, Value>> held{{ItemProperty::id, Value{std::int64_t{2}}},
                                                               {ItemProperty::name, Value{"Diet Cola"}},
                                                               {ItemProperty::barcode, Value{"ABC123"}}};
    return held.count({property, value}) != 0;
}

// Every trigger the case can raise is in the property's list of triggers and has its popup among its
// messages.
void expect_messages_for(const forms::ItemFieldForm& form, const forms::Decision& decision) {
    std::vector<forms::Trigger> raised;
    if (const auto* refusal = std::get_if<forms::Refusal>(&decision)) {
        raised.push_back(refusal->trigger);
    } else {
        const forms::Change& change = std::get<forms::Change>(decision);
        raised.push_back(change.trigger);
        // A change can carry a second trigger besides the one raised once written. The rows that
        // remove a level or a barcode expect none.
        if (change.refused) {
            raised.push_back(*change.refused);
        }
    }
    // Added whatever the decision was, so the taken message is checked even in rows where the
    // value was free.
    if (form.taken_trigger) {
        raised.push_back(*form.taken_trigger);
    }
    for (const forms::Trigger trigger : raised) {
        // Both checks are needed: a trigger can be listed without a message, or have a message
        // without being listed.
        EXPECT_NE(std::find(form.triggers.begin(), form.triggers.end(), trigger), form.triggers.end())
            << trigger << " is not in the list of triggers";
        EXPECT_TRUE(
            std::any_of(form.messages.begin(), form.messages.end(),
                        [&](const forms::TriggerText& message) { return message.trigger == trigger; }))
            << trigger << " has no message";
    }
}

// Runs the rows in order and goes on after a wrong decision, so one run reports each row that
// fails. The trace names the property and the typed text, since the failures of different rows
// come from the same lines.
void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property + " \"" + c.typed + "\"");
        // The cases name each property as the Property drop-down does.
        const std::optional<forms::ItemField> field = forms::find_item_field(c.property);
        // Stops at an unknown property name, because reading the empty optional below would be
        // undefined. The rows after it are then not run.
        ASSERT_TRUE(field.has_value());
        const forms::Decision decision =
            forms::check_item_property(*field, c.typed, c.current, taken_by_another);
        // An ASSERT that fails in there returns from that function alone, so the message check
        // below still runs, and it has to cope with either kind of decision.
        forms_expect::expect_decision(decision, c.expected);
        expect_messages_for(forms::item_field_form(*field), decision);
    }
}

// The parameter makes the number a std::int64_t, so whole(7) holds a whole number and never an
// amount.
Value whole(std::int64_t number) {
    return Value{number};
}

}  // namespace

TEST(ItemRules, IdIsAFreeWholeNumberAboveZeroCheckedInOrder) {
    const Value id_1 = whole(1);
    // The text is read as a number before it is compared, so " 1 " is the current ID 1. A fraction
    // such as 2.5 is refused, not rounded. For " +7 " the question and the written value use the
    // number 7, while the text shown afterwards keeps its spaces and sign. No field text is
    // expected, unlike for prices and stock.
    run_cases({
        {.property = "ID",
         .typed = "   ",
         .current = id_1,
         .expected = {.trigger = forms::item_trigger::id_blank}},
        {.property = "ID",
         .typed = "2.5",
         .current = id_1,
         .expected = {.trigger = forms::item_trigger::id_invalid}},
        {.property = "ID",
         .typed = " 1 ",
         .current = id_1,
         .expected = {.trigger = forms::item_trigger::id_same}},
        // The same ID comes before the range: an item stored with ID 0 hears that 0 is its own.
        {.property = "ID",
         .typed = "0",
         .current = whole(0),
         .expected = {.trigger = forms::item_trigger::id_same}},
        {.property = "ID",
         .typed = "-3",
         .current = id_1,
         .expected = {.trigger = forms::item_trigger::id_low}},
        {.property = "ID",
         .typed = "2",
         .current = id_1,
         .expected = {.trigger = forms::item_trigger::id_taken}},
        {.property = "ID",
         .typed = " +7 ",
         .current = id_1,
         .expected = {.trigger = forms::item_trigger::id_changed,
                      .written = whole(7),
                      .question = "Set the selected item's id to \"7\"?",
                      .shown = " +7 ",  // the success message names the text as typed
                      .refused = forms::item_trigger::id_invalid}},
    });
}

TEST(ItemRules, NameIsNewNotBlankWellSpacedAndFree) {
    const Value chips{"Potato Chips"};
    // A name of spaces alone is reported as blank, not as badly spaced. "Diet Cola" gets as far as
    // the taken rule, so a single space between words is fine. The name with \0 is built with its
    // length of 8, 3 + 1 + 4 characters, because the literal alone would end at the null and leave
    // "Sea".
    run_cases({
        {.property = "Name",
         .typed = "Potato Chips",
         .current = chips,
         .expected = {.trigger = forms::item_trigger::name_same}},
        {.property = "Name",
         .typed = "  ",
         .current = chips,
         .expected = {.trigger = forms::item_trigger::name_blank}},
        {.property = "Name",
         .typed = "Sea  Salt",
         .current = chips,
         .expected = {.trigger = forms::item_trigger::name_space}},
        {.property = "Name",
         .typed = "Diet Cola",
         .current = chips,
         .expected = {.trigger = forms::item_trigger::name_taken}},
        // A pasted control character, even one tab between words, is refused as bad spacing.
        {.property = "Name",
         .typed = "Sea\tSalt",
         .current = chips,
         .expected = {.trigger = forms::item_trigger::name_space}},
        {.property = "Name",
         .typed = std::string("Sea\0Salt", 8),
         .current = chips,
         .expected = {.trigger = forms::item_trigger::name_space}},
        {.property = "Name",
         .typed = "Sea Salt\n",
         .current = chips,
         .expected = {.trigger = forms::item_trigger::name_space}},
        {.property = "Name",
         .typed = "Sea\x7fSalt",
         .current = chips,
         .expected = {.trigger = forms::item_trigger::name_space}},
    });
}

// Each refused character is bad spacing in a name and a barcode; the joiners, accents, CJK and emoji are not.
TEST(ItemRules, NamesAndBarcodesRefuseEachRefusedCharacter) {
    const Value chips{"Potato Chips"};
    std::vector<Case> cases;
    // The list has 32 + 33 controls and 16 other characters, 81 in all, so this loop adds 162
    // rows, one for a name and one for a barcode each.
    for (const char32_t code : refused_characters::every_refused()) {
        const std::string character = refused_characters::utf8(code);
        cases.push_back({.property = "Name",
                         .typed = "Sea" + character + "Salt",
                         .current = chips,
                         .expected = {.trigger = forms::item_trigger::name_space}});
        // The item has no barcode here, so the spacing rule applies to a first barcode as much as
        // to a new one.
        cases.push_back({.property = "Barcode",
                         .typed = "CH" + character + "4",
                         .current = Value{},
                         .expected = {.trigger = forms::item_trigger::barcode_space}});
    }
    // The word must come back byte for byte in the written value, the question and the shown text.
    // A check that dropped a joiner or changed an accent would fail here, even if it accepted the
    // word.
    for (const std::string& word : refused_characters::accepted_words) {
        cases.push_back({.property = "Name",
                         .typed = word,
                         .current = chips,
                         .expected = {.trigger = forms::item_trigger::name_changed,
                                      .written = Value{word},
                                      .question = "Set the selected item's name to \"" + word + "\"?",
                                      .shown = word}});
        // The field text is left out for names and barcodes: the typed text is stored as it is, so
        // the field needs no rewriting.
        cases.push_back({.property = "Barcode",
                         .typed = word,
                         .current = Value{},
                         .expected = {.trigger = forms::item_trigger::barcode_changed,
                                      .written = Value{word},
                                      .question = "Set the selected item's barcode to \"" + word + "\"?",
                                      .shown = word}});
    }
    run_cases(cases);
}

TEST(ItemRules, PriceAndProfitAreNonNegativeAmountsShownAsMoney) {
    // Amounts are compared as numbers, so "1.25" is the same as the stored 1.25. One cent below
    // zero is already too low. An accepted amount is written as a number but shown as money: "2"
    // is stored as 2.0, and the field is rewritten to "$2.00".
    run_cases({
        {.property = "Price",
         .typed = "abc",
         .current = Value{1.25},
         .expected = {.trigger = forms::item_trigger::price_invalid}},
        {.property = "Price",
         .typed = "1.25",
         .current = Value{1.25},
         .expected = {.trigger = forms::item_trigger::price_same}},
        {.property = "Profit",
         .typed = "-0.01",
         .current = Value{0.25},
         .expected = {.trigger = forms::item_trigger::profit_low}},
        {.property = "Price",
         .typed = "2",
         .current = Value{1.25},
         .expected = {.trigger = forms::item_trigger::price_changed,
                      .written = Value{2.0},
                      .question = "Set the selected item's price to $2.00?",
                      .shown = "$2.00",
                      .field_text = "$2.00",
                      .refused = forms::item_trigger::price_invalid}},
        // Minus zero is no negative price, and it is stored as zero.
        {.property = "Profit",
         .typed = "-0",
         .current = Value{0.25},
         .expected = {.trigger = forms::item_trigger::profit_changed,
                      .written = Value{0.0},
                      .question = "Set the selected item's profit to $0.00?",
                      .shown = "$0.00",
                      .field_text = "$0.00",
                      .refused = forms::item_trigger::profit_invalid}},
    });
}

TEST(ItemRules, StockIsANonNegativeWholeNumber) {
    // An empty text is invalid here, because stock cannot be removed as a level or a barcode can.
    // "+10" reads as 10 and so equals the current stock. For " 007 " the question, the shown text
    // and the field all use the number 7, whereas an ID is shown as typed.
    run_cases({
        {.property = "Stock",
         .typed = "",
         .current = whole(10),
         .expected = {.trigger = forms::item_trigger::stock_invalid}},
        {.property = "Stock",
         .typed = "+10",
         .current = whole(10),
         .expected = {.trigger = forms::item_trigger::stock_same}},
        {.property = "Stock",
         .typed = "-1",
         .current = whole(10),
         .expected = {.trigger = forms::item_trigger::stock_low}},
        {.property = "Stock",
         .typed = " 007 ",
         .current = whole(10),
         .expected = {.trigger = forms::item_trigger::stock_changed,
                      .written = whole(7),
                      .question = "Set the selected item's stock to 7?",
                      .shown = "7",
                      .field_text = "7",
                      .refused = forms::item_trigger::stock_invalid}},
    });
}

// The reorder level and the Restock To take what Stock takes, and also nothing at all: an empty Value field
// saved removes the number, which warns of nothing.
TEST(ItemRules, LevelsAreNonNegativeWholeNumbersOrRemovedWhenSavedEmpty) {
    using namespace forms::item_trigger;
    // The six triggers have one type, so the rows below must keep to this order: two swapped names
    // would still compile, and the cases would expect the wrong trigger.
    const struct {
        std::string property;
        // Kept apart from the property because the two can differ: "Restock To" is asked about as
        // "restock target".
        std::string word;  // as the questions name it
        forms::Trigger invalid, same, low, blank, changed, removed;
    } levels[] = {
        {"Reorder Level", "reorder level", reorder_level_invalid, reorder_level_same, reorder_level_low,
         reorder_level_blank, reorder_level_changed, reorder_level_removed},
        {"Restock To", "restock target", restock_to_invalid, restock_to_same, restock_to_low,
         restock_to_blank, restock_to_changed, restock_to_removed},
    };
    // Serves both as the current value of an item without a level and as the value written when a
    // level is removed.
    const Value none{};
    for (const auto& level : levels) {
        const std::string& name = level.property;
        // Empty input is judged by the current value: with nothing stored it is refused as blank,
        // with 5 stored it removes the level, and spaces alone count as empty. A removal expects
        // the field text "", which empties the field, where no field text would leave the typed
        // spaces. A leading zero does not mean octal, so " 012 " is 12 and not 10.
        run_cases({
            {.property = name, .typed = "", .current = none, .expected = {.trigger = level.blank}},
            {.property = name,
             .typed = "  ",
             .current = whole(5),
             .expected = {.trigger = level.removed,
                          .written = none,
                          .question = "Remove the selected item's " + level.word + "?",
                          .field_text = ""}},
            {.property = name, .typed = "five", .current = whole(5), .expected = {.trigger = level.invalid}},
            {.property = name, .typed = "2.5", .current = none, .expected = {.trigger = level.invalid}},
            {.property = name, .typed = "+5", .current = whole(5), .expected = {.trigger = level.same}},
            {.property = name, .typed = "-1", .current = none, .expected = {.trigger = level.low}},
            {.property = name,
             .typed = "0",  // a level of its own: an empty shelf warns
             .current = none,
             .expected = {.trigger = level.changed,
                          .written = whole(0),
                          .question = "Set the selected item's " + level.word + " to 0?",
                          .shown = "0",
                          .field_text = "0",
                          .refused = level.invalid}},
            {.property = name,
             .typed = " 012 ",
             .current = whole(5),
             .expected = {.trigger = level.changed,
                          .written = whole(12),
                          .question = "Set the selected item's " + level.word + " to 12?",
                          .shown = "12",
                          .field_text = "12",
                          .refused = level.invalid}},
        });
    }
}

TEST(ItemRules, BarcodeIsSetOrRemovedButNeverSpacedOrTaken) {
    const Value none{};
    // The same empty text is refused when the item has no barcode and removes one that is stored.
    // A single space inside is already too much, unlike in a name. "0042" must stay a text: read
    // as a number it would become 42, which is another barcode.
    run_cases({
        {.property = "Barcode",
         .typed = "CH-4",
         .current = Value{"CH-4"},
         .expected = {.trigger = forms::item_trigger::barcode_same}},
        {.property = "Barcode",
         .typed = "",
         .current = none,
         .expected = {.trigger = forms::item_trigger::barcode_blank}},
        {.property = "Barcode",
         .typed = "CH 4",
         .current = none,
         .expected = {.trigger = forms::item_trigger::barcode_space}},
        {.property = "Barcode",
         .typed = "ABC123",
         .current = none,
         .expected = {.trigger = forms::item_trigger::barcode_taken}},
        {.property = "Barcode",
         .typed = "",
         .current = Value{"CH-4"},
         .expected = {.trigger = forms::item_trigger::barcode_removed,
                      .written = none,
                      .question = "Remove the selected item's barcode?"}},
        {.property = "Barcode",
         .typed = "0042",
         .current = none,
         .expected = {.trigger = forms::item_trigger::barcode_changed,
                      .written = Value{"0042"},  // a text, leading zeros kept
                      .question = "Set the selected item's barcode to \"0042\"?",
                      .shown = "0042"}},
    });
}

TEST(ItemRules, ADatabaseThatCannotAnswerIsAnErrorAndNeverBadInput) {
    using forms::ItemField;
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void, which does not fit a callback that answers with a bool.
    const auto failing = [](ItemProperty, const Value&) -> bool { throw std::runtime_error("locked"); };
    // 99 is a whole number above zero and not the current ID, so it passes the rules before the
    // taken one and the question is really asked. The error must come out as thrown and not turn
    // into a refusal such as id_taken.
    EXPECT_THROW(forms::check_item_property(ItemField::id, "99", whole(1), taken_by_another),
                 std::runtime_error);
    // As with the ID, "XYZ" here and "Lemonade" below break none of the rules on the text itself,
    // so the callback is reached.
    EXPECT_THROW(forms::check_item_property(ItemField::barcode, "XYZ", Value{}, failing), std::runtime_error);
    EXPECT_THROW(forms::check_item_property(ItemField::name, "Lemonade", Value{"Chips"}, failing),
                 std::runtime_error);
    // An image is not set by typed text, so asking for it is a mistake of the caller.
    // std::invalid_argument is not a std::runtime_error, so this cannot be the callback's own
    // error passed on.
    EXPECT_THROW(forms::check_item_property(ItemField::image, "", Value{}, failing), std::invalid_argument);
}
