/*
 * Checks forms::check_user_property, which weighs a typed text against the user's present values
 * and returns either a refusal or a change with its value, question and texts. Each test builds a
 * table of cases and hands it to run_cases, which looks up the field by its name, asks for the
 * decision and compares it with the expected one. The triggers raised on the way are then looked
 * up in the form of that field, so the rules and the form's lists cannot drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "forms/user_rules.h"
#include "forms_expect.h"
#include "refused_characters.h"

using forms_expect::Expected;

namespace {

// One typed text for one property. A refusal case sets only the trigger in expected, while a
// change also sets the value, the question and the text shown.
struct Case {
    std::string property;
    std::string typed;
    Expected expected;
    // Cases rely on these values without naming them: "Ann" and "Lee" are refused as the same
    // names, "False" as the same status and 5.004 as the same balance. Changing a default here
    // changes what those cases test.
    forms::UserValues user = {.first_name = "Ann", .last_name = "Lee", .locked = false, .balance = 5.0};
};

// Every trigger the case can raise is in the property's list of triggers and has its popup among its
// messages.
void expect_messages_for(const forms::UserFieldForm& form, const forms::Decision& decision) {
    // A refusal raises one trigger. A change raises its own and, if it has one, the trigger kept
    // in refused, so both are collected before the lookup.
    std::vector<forms::Trigger> raised;
    if (const auto* refusal = std::get_if<forms::Refusal>(&decision)) {
        raised.push_back(refusal->trigger);
    } else {
        // std::get throws if the decision is not a change, so a new kind of decision would need
        // its own branch here.
        const forms::Change& change = std::get<forms::Change>(decision);
        raised.push_back(change.trigger);
        if (change.refused) {
            raised.push_back(*change.refused);
        }
    }
    for (const forms::Trigger trigger : raised) {
        // The list of triggers and the messages are separate, and a trigger may be in one and
        // absent from the other. Both are checked with EXPECT, so one run reports every gap.
        EXPECT_NE(std::find(form.triggers.begin(), form.triggers.end(), trigger), form.triggers.end())
            << trigger << " is not in the list of triggers";
        EXPECT_TRUE(
            std::any_of(form.messages.begin(), form.messages.end(),
                        [&](const forms::TriggerText& message) { return message.trigger == trigger; }))
            << trigger << " has no message";
    }
}

void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Names the case in a failure message, since all cases pass through the same lines.
        SCOPED_TRACE(c.property + " \"" + c.typed + "\"");
        // The cases name each property as the Property drop-down does.
        const std::optional<forms::UserField> field = forms::find_user_field(c.property);
        // A failed ASSERT leaves run_cases at once, so one misspelt property name also skips the
        // cases after it. It must come before *field, which needs a value.
        ASSERT_TRUE(field.has_value());
        const forms::Decision decision = forms::check_user_property(*field, c.typed, c.user);
        forms_expect::expect_decision(decision, c.expected);
        expect_messages_for(forms::user_field_form(*field), decision);
    }
}

}  // namespace

TEST(UserRules, NamesAreNewNotBlankAndWellSpaced) {
    // The text with the zero byte is built with its length of 9: three letters, the zero byte and
    // five letters. Without the length it would end at "Lee" and be refused as the same name
    // instead of for its spacing.
    run_cases({
        {.property = "First Name",
         .typed = "Ann",
         .expected = {.trigger = forms::user_trigger::first_name_same}},
        {.property = "Last Name",
         .typed = "Lee",
         .expected = {.trigger = forms::user_trigger::last_name_same}},
        {.property = "First Name",
         .typed = "   ",
         .expected = {.trigger = forms::user_trigger::first_name_blank}},
        {.property = "Last Name",
         .typed = " Lee",
         .expected = {.trigger = forms::user_trigger::last_name_space}},
        // A pasted control character is refused as bad spacing.
        {.property = "First Name",
         .typed = "Ann\nMarie",
         .expected = {.trigger = forms::user_trigger::first_name_space}},
        {.property = "Last Name",
         .typed = std::string("Lee\0Smith", 9),
         .expected = {.trigger = forms::user_trigger::last_name_space}},
        // A name is compared as typed: the same letters in another case are a new name.
        {.property = "First Name",
         .typed = "ann",
         .expected = {.trigger = forms::user_trigger::first_name_changed,
                      .written = Value{"ann"},
                      .question = "Set the selected user's first name to \"ann\"?",
                      .shown = "ann"}},
        {.property = "Last Name",
         .typed = "Lee Smith",
         .expected = {.trigger = forms::user_trigger::last_name_changed,
                      .written = Value{"Lee Smith"},
                      .question = "Set the selected user's last name to \"Lee Smith\"?",
                      .shown = "Lee Smith"}},
    });
}

// Each refused character is bad spacing in either name; the joiners, accents, CJK and emoji are not.
TEST(UserRules, NamesRefuseEachRefusedCharacter) {
    // Two cases are made for each character and word, one for each name field, and all of them run
    // together at the end.
    std::vector<Case> cases;
    // The character stands between letters in the first name and at the very front in the last
    // name, so both places are covered.
    for (const char32_t code : refused_characters::every_refused()) {
        const std::string character = refused_characters::utf8(code);
        cases.push_back({.property = "First Name",
                         .typed = "Ann" + character + "Marie",
                         .expected = {.trigger = forms::user_trigger::first_name_space}});
        cases.push_back({.property = "Last Name",
                         .typed = character + "Lee",
                         .expected = {.trigger = forms::user_trigger::last_name_space}});
    }
    // These words have to differ from "Ann" and "Lee" and be well spaced, or they would be refused
    // before they could count as a change. Each has to come back byte for byte in the value, the
    // question and the text shown.
    for (const std::string& word : refused_characters::accepted_words) {
        cases.push_back({.property = "First Name",
                         .typed = word,
                         .expected = {.trigger = forms::user_trigger::first_name_changed,
                                      .written = Value{word},
                                      .question = "Set the selected user's first name to \"" + word + "\"?",
                                      .shown = word}});
        cases.push_back({.property = "Last Name",
                         .typed = word,
                         .expected = {.trigger = forms::user_trigger::last_name_changed,
                                      .written = Value{word},
                                      .question = "Set the selected user's last name to \"" + word + "\"?",
                                      .shown = word}});
    }
    run_cases(cases);
}

// The choice is read from the words "True" and "False" but written as the integer 1 or 0, while
// the question and the text shown keep the word.
TEST(UserRules, LockedStatusIsWrittenAsANumber) {
    // "False" appears twice with different results: for the default, unlocked user it is no
    // change, and for the locked user in the last case it is a change written as 0.
    run_cases({
        {.property = "Locked", .typed = "False", .expected = {.trigger = forms::user_trigger::locked_same}},
        {.property = "Locked",
         .typed = "True",
         .expected = {.trigger = forms::user_trigger::locked_changed,
                      .written = Value{std::int64_t{1}},
                      .question = "Set the selected user's locked status to \"True\"?",
                      .shown = "True"}},
        {.property = "Locked",
         .typed = "False",
         .expected = {.trigger = forms::user_trigger::locked_changed,
                      .written = Value{std::int64_t{0}},
                      .question = "Set the selected user's locked status to \"False\"?",
                      .shown = "False"},
         .user = {.first_name = "Ann", .last_name = "Lee", .locked = true, .balance = 0.0}},
    });
}

// The comparison with the present balance is made in cents: 5.004 rounds to 5.00, which equals the
// default 5.0, and is refused as the same.
TEST(UserRules, BalanceIsAnyAmountNewToTheCent) {
    // "1e999" is beyond the range of a double and counts as invalid, like a word. The accepted
    // change also carries balance_invalid in refused, so run_cases looks up that trigger's message
    // as well.
    run_cases({
        {.property = "Balance", .typed = "", .expected = {.trigger = forms::user_trigger::balance_blank}},
        {.property = "Balance",
         .typed = "five",
         .expected = {.trigger = forms::user_trigger::balance_invalid}},
        {.property = "Balance",
         .typed = "1e999",
         .expected = {.trigger = forms::user_trigger::balance_invalid}},
        {.property = "Balance", .typed = "5.004", .expected = {.trigger = forms::user_trigger::balance_same}},
        // A balance may go below zero; the amount typed is written as it is, the question shows cents.
        {.property = "Balance",
         .typed = "-2.5",
         .expected = {.trigger = forms::user_trigger::balance_changed,
                      .written = Value{-2.5},
                      .question = "Set the selected user's balance to -$2.50?",
                      .shown = "-$2.50",
                      .field_text = "-$2.50",
                      .refused = forms::user_trigger::balance_invalid}},
    });
}

TEST(UserRules, PaymentIsAnAmountAboveZeroAddedToTheBalance) {
    // Spaces alone are blank, and "$1.2.3" is invalid for its second point. Zero and less are
    // numbers but too low, unlike a balance, which may be negative.
    run_cases({
        {.property = "Payment", .typed = "  ", .expected = {.trigger = forms::user_trigger::payment_blank}},
        {.property = "Payment",
         .typed = "$1.2.3",
         .expected = {.trigger = forms::user_trigger::payment_invalid}},
        {.property = "Payment", .typed = "0", .expected = {.trigger = forms::user_trigger::payment_low}},
        {.property = "Payment", .typed = "-1", .expected = {.trigger = forms::user_trigger::payment_low}},
        {.property = "Payment",
         .typed = "2.25",
         .expected = {.trigger = forms::user_trigger::payment_accepted,
                      .written = Value{2.25},  // the amount added to the balance as stored
                      .question = "Add $2.25 to the selected user's balance?",
                      .shown = "$2.25",
                      .field_text = "$2.25",
                      .refused = forms::user_trigger::payment_invalid}},
    });
}
