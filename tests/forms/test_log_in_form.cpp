/*
 * Tests three decisions of a log-in: which blank inputs stop it and what the form then shows,
 * which usernames are turned away before their password is tried, and whether the account's
 * balance or lock bars the user. The last two take their account facts through callbacks, so the
 * tests record when a callback runs besides comparing the result. That pins the order as well as
 * the answer: a lookup that is not needed must not be made.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/log_in_form.h"
#include "refused_characters.h"

TEST(LogInForm, MissingInputs) {
    using Field = forms::LogInField;
    // Triggers are compared in order, the password's before the username's, while the focus
    // prefers the username: with both empty the list is password_blank, username_blank and the
    // focus is the username. Left out, triggers and focus stand for a log-in that may go on.
    struct Case {
        forms::LogInInput typed;
        std::vector<forms::Trigger> triggers{};
        std::string shown_username;
        std::optional<Field> focus{};
    };
    const std::vector<Case> cases{
        {.typed = {.username = "alice", .password = "secret"}, .shown_username = "alice"},
        {.typed = {.username = "", .password = ""},
         .triggers = {forms::log_in_trigger::password_blank, forms::log_in_trigger::username_blank},
         .shown_username = "",
         .focus = Field::username},
        {.typed = {.username = "   ", .password = "secret"},
         .triggers = {forms::log_in_trigger::username_blank},
         .shown_username = "",
         .focus = Field::username},
        {.typed = {.username = "alice", .password = ""},
         .triggers = {forms::log_in_trigger::password_blank},
         .shown_username = "alice",
         .focus = Field::password},
        // A password of spaces is tried, and a tab is no blank username: the credentials refuse them.
        {.typed = {.username = "alice", .password = "   "}, .shown_username = "alice"},
        {.typed = {.username = "\t", .password = "secret"}, .shown_username = "\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.typed.username + "\" / \"" + c.typed.password + "\"");
        const forms::LogInCheck check = forms::check_log_in(c.typed);
        EXPECT_EQ(check.triggers, c.triggers);
        // The password comes back as typed in every case, also beside a refused username: three
        // spaces with "secret" show an emptied username and "secret" still in place.
        EXPECT_EQ(check.shown,
                  (forms::LogInInput{.username = c.shown_username, .password = c.typed.password}));
        EXPECT_EQ(check.focus, c.focus);
    }
}

// Only a username that holds a refused character and no account has is refused before its password is
// tried; the accounts are asked about no other.
TEST(LogInForm, AUsernameNoAccountCouldHaveIsRefusedAtOnce) {
    for (const char32_t code : refused_characters::every_refused()) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(code));
        const std::string username = "ali" + refused_characters::utf8(code) + "ce";
        std::vector<std::string> asked;
        // Only the name starting with "old" has an account here. Both names below hold the refused
        // character, so the account alone decides that one is refused and the other may go on to
        // its password.
        const auto exists = [&](const std::string& name) {
            asked.push_back(name);
            return name == "old" + refused_characters::utf8(code);
        };
        EXPECT_TRUE(forms::is_refused_log_in_username(username, exists));
        EXPECT_FALSE(forms::is_refused_log_in_username("old" + refused_characters::utf8(code), exists));
        // One entry for each call, in call order, with the username unchanged: the lookup must see
        // the refused character, or an existing account that holds it could not be found.
        EXPECT_EQ(asked, (std::vector<std::string>{username, "old" + refused_characters::utf8(code)}));
    }
    for (const std::string& username : refused_characters::accepted_words) {
        // Throwing turns any lookup into a failure. The return type is written out because a body
        // that only throws would deduce void.
        EXPECT_FALSE(forms::is_refused_log_in_username(username, [](const std::string&) -> bool {
            throw std::logic_error("asked about a username that holds no refused character");
        })) << username;
    }
}

TEST(LogInForm, DebtAtTheShownCentThenTheLock) {
    using Access = forms::AccountAccess;
    struct Case {
        double max_debt;
        double balance;
        bool locked;
        Access access;
    };
    // The limit itself is still allowed and the next whole cent is not. With a limit of 0, a
    // balance of -0.004 rounds to zero cents and is no debt.
    for (const Case& c : {
             Case{.max_debt = 30.0, .balance = -30.0, .locked = false, .access = Access::open},
             Case{.max_debt = 30.0, .balance = -30.01, .locked = false, .access = Access::debt_exceeded},
             Case{.max_debt = 30.0, .balance = 12.5, .locked = false, .access = Access::open},
             Case{.max_debt = 25.5, .balance = -25.51, .locked = false, .access = Access::debt_exceeded},
             // Sums of prices leave hairs: -$30.00 as shown is at the limit, -$30.01 beyond it.
             Case{.max_debt = 30.0, .balance = -30.000000000000004, .locked = false, .access = Access::open},
             Case{.max_debt = 30.0,
             .balance = -30.005000000000003,
             .locked = false,
             .access = Access::debt_exceeded},
             Case{.max_debt = 0.0, .balance = -0.004, .locked = false, .access = Access::open},
             Case{.max_debt = 30.0, .balance = 0.0, .locked = true, .access = Access::locked},
             // A locked user in debt learns to pay the tab first.
             Case{.max_debt = 30.0, .balance = -100.0, .locked = true, .access = Access::debt_exceeded},
         }) {
        // std::to_string prints six decimals, so a balance of -30.000000000000004 reads -30.000000
        // in the trace.
        SCOPED_TRACE("limit " + std::to_string(c.max_debt) + ", balance " + std::to_string(c.balance));
        bool lock_asked = false;
        const auto is_locked = [&] {
            lock_asked = true;
            return c.locked;
        };
        EXPECT_EQ(forms::check_account(c.balance, c.max_debt, is_locked), c.access);
        // Debt is judged first and ends the check, so the lock is read only for a balance within
        // the limit. The flag is fresh for each case and must be compared after the call above.
        EXPECT_EQ(lock_asked, c.access != Access::debt_exceeded);
    }
}
