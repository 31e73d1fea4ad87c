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

struct Case {
    std::string property;
    std::string typed;
    Expected expected;
    forms::UserValues user = {.first_name = "Ann", .last_name = "Lee", .locked = false, .balance = 5.0};
};

// Every trigger the case can raise has its popup among the property's messages.
void expect_messages_for(const forms::UserFieldForm& form, const forms::Decision& decision) {
    std::vector<std::string> raised;
    if (const auto* refusal = std::get_if<forms::Refusal>(&decision)) {
        raised.push_back(refusal->trigger);
    } else {
        const forms::Change& change = std::get<forms::Change>(decision);
        raised.push_back(change.trigger);
        if (change.refused) {
            raised.push_back(*change.refused);
        }
    }
    for (const std::string& trigger : raised) {
        EXPECT_TRUE(
            std::any_of(form.messages.begin(), form.messages.end(),
                        [&](const forms::TriggerText& message) { return message.trigger == trigger; }))
            << trigger << " has no message";
    }
}

void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property + " \"" + c.typed + "\"");
        // The cases name each property as the Property drop-down does.
        const std::optional<forms::UserField> field = forms::find_user_field(c.property);
        ASSERT_TRUE(field.has_value());
        const forms::Decision decision = forms::check_user_property(*field, c.typed, c.user);
        forms_expect::expect_decision(decision, c.expected);
        expect_messages_for(forms::user_field_form(*field), decision);
    }
}

}  // namespace

TEST(UserRules, NamesAreNewNotBlankAndWellSpaced) {
    run_cases({
        {.property = "First Name", .typed = "Ann", .expected = {.trigger = "-FIRST_NAME_SAME-"}},
        {.property = "Last Name", .typed = "Lee", .expected = {.trigger = "-LAST_NAME_SAME-"}},
        {.property = "First Name", .typed = "   ", .expected = {.trigger = "-FIRST_NAME_BLANK-"}},
        {.property = "Last Name", .typed = " Lee", .expected = {.trigger = "-LAST_NAME_SPACE-"}},
        // A pasted control character is refused as bad spacing.
        {.property = "First Name", .typed = "Ann\nMarie", .expected = {.trigger = "-FIRST_NAME_SPACE-"}},
        {.property = "Last Name",
         .typed = std::string("Lee\0Smith", 9),
         .expected = {.trigger = "-LAST_NAME_SPACE-"}},
        // A name is compared as typed: the same letters in another case are a new name.
        {.property = "First Name",
         .typed = "ann",
         .expected = {.trigger = "-FIRST_NAME_CHANGED-",
                      .written = Value{"ann"},
                      .question = "Set the selected user's first name to \"ann\"?",
                      .shown = "ann"}},
        {.property = "Last Name",
         .typed = "Lee Smith",
         .expected = {.trigger = "-LAST_NAME_CHANGED-",
                      .written = Value{"Lee Smith"},
                      .question = "Set the selected user's last name to \"Lee Smith\"?",
                      .shown = "Lee Smith"}},
    });
}

// Each refused character is bad spacing in either name; the joiners, accents, CJK and emoji are not.
TEST(UserRules, NamesRefuseEachRefusedCharacter) {
    std::vector<Case> cases;
    for (const char32_t code : refused_characters::every_refused()) {
        const std::string character = refused_characters::utf8(code);
        cases.push_back({.property = "First Name",
                         .typed = "Ann" + character + "Marie",
                         .expected = {.trigger = "-FIRST_NAME_SPACE-"}});
        cases.push_back({.property = "Last Name",
                         .typed = character + "Lee",
                         .expected = {.trigger = "-LAST_NAME_SPACE-"}});
    }
    for (const std::string& word : refused_characters::accepted_words) {
        cases.push_back({.property = "First Name",
                         .typed = word,
                         .expected = {.trigger = "-FIRST_NAME_CHANGED-",
                                      .written = Value{word},
                                      .question = "Set the selected user's first name to \"" + word + "\"?",
                                      .shown = word}});
        cases.push_back({.property = "Last Name",
                         .typed = word,
                         .expected = {.trigger = "-LAST_NAME_CHANGED-",
                                      .written = Value{word},
                                      .question = "Set the selected user's last name to \"" + word + "\"?",
                                      .shown = word}});
    }
    run_cases(cases);
}

TEST(UserRules, LockedStatusIsWrittenAsANumber) {
    run_cases({
        {.property = "Locked", .typed = "False", .expected = {.trigger = "-LOCKED_SAME-"}},
        {.property = "Locked",
         .typed = "True",
         .expected = {.trigger = "-LOCKED_CHANGED-",
                      .written = Value{std::int64_t{1}},
                      .question = "Set the selected user's locked status to \"True\"?",
                      .shown = "True"}},
        {.property = "Locked",
         .typed = "False",
         .expected = {.trigger = "-LOCKED_CHANGED-",
                      .written = Value{std::int64_t{0}},
                      .question = "Set the selected user's locked status to \"False\"?",
                      .shown = "False"},
         .user = {.first_name = "Ann", .last_name = "Lee", .locked = true, .balance = 0.0}},
    });
}

TEST(UserRules, BalanceIsAnyAmountNewToTheCent) {
    run_cases({
        {.property = "Balance", .typed = "", .expected = {.trigger = "-BALANCE_BLANK-"}},
        {.property = "Balance", .typed = "five", .expected = {.trigger = "-BALANCE_INVALID-"}},
        {.property = "Balance", .typed = "1e999", .expected = {.trigger = "-BALANCE_INVALID-"}},
        {.property = "Balance", .typed = "5.004", .expected = {.trigger = "-BALANCE_SAME-"}},
        // A balance may go below zero; the amount typed is written as it is, the question shows cents.
        {.property = "Balance",
         .typed = "-2.5",
         .expected = {.trigger = "-BALANCE_CHANGED-",
                      .written = Value{-2.5},
                      .question = "Set the selected user's balance to -$2.50?",
                      .shown = "-$2.50",
                      .field_text = "-$2.50",
                      .refused = "-BALANCE_INVALID-"}},
    });
}

TEST(UserRules, PaymentIsAnAmountAboveZeroAddedToTheBalance) {
    run_cases({
        {.property = "Payment", .typed = "  ", .expected = {.trigger = "-PAYMENT_BLANK-"}},
        {.property = "Payment", .typed = "$1.2.3", .expected = {.trigger = "-PAYMENT_INVALID-"}},
        {.property = "Payment", .typed = "0", .expected = {.trigger = "-PAYMENT_LOW-"}},
        {.property = "Payment", .typed = "-1", .expected = {.trigger = "-PAYMENT_LOW-"}},
        {.property = "Payment",
         .typed = "2.25",
         .expected = {.trigger = "-PAYMENT_ACCEPTED-",
                      .written = Value{2.25},  // the amount added to the balance as stored
                      .question = "Add $2.25 to the selected user's balance?",
                      .shown = "$2.25",
                      .field_text = "$2.25",
                      .refused = "-PAYMENT_INVALID-"}},
    });
}
