#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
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

void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property + " \"" + c.typed + "\"");
        forms_expect::expect_decision(forms::check_user_property(c.property, c.typed, c.user), c.expected);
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
                      .written = Value{7.25},  // the new balance
                      .question = "Add $2.25 to the selected user's balance?",
                      .shown = "$2.25",
                      .field_text = "$2.25",
                      .refused = "-PAYMENT_INVALID-"}},
    });
    const forms::Decision paid =
        forms::check_user_property("Payment", "0.10", {.first_name = "A", .last_name = "B", .balance = 0.2});
    ASSERT_TRUE(std::holds_alternative<forms::Change>(paid));
    EXPECT_EQ(std::get<forms::Change>(paid).value, Value{0.3});  // rounded to cents: no 0.30000000000000004
    EXPECT_EQ(std::get<forms::Change>(paid).added, 0.1);
}
