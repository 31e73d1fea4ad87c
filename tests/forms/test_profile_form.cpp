/*
 * Tests how a save of the profile form is decided from what was typed and what is stored: a list
 * of triggers plus the values to write, each left empty when nothing is to change. The password
 * and the log-out preference are judged independently, so a refused password does not hold back a
 * changed preference. The comparison with the current password comes in as a callback, and the
 * test counts its calls as well as checking the results.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/profile_form.h"

TEST(ProfileForm, TriggersAndWhatIsWritten) {
    struct Case {
        std::string name;
        // Fields left out keep their defaults. An empty input reports no change while setting only
        // ask_log_out to false does, so the stored preference has to default to true.
        forms::ProfileSaveInput input;
        std::vector<forms::Trigger> triggers;
        std::optional<std::string> new_password{};
        // No value means nothing is written, which is not the same as false: the mismatch case
        // must write false.
        std::optional<bool> ask_log_out{};
    };
    const std::vector<Case> cases{
        {.name = "nothing typed, nothing changed", .input = {}, .triggers = {}},
        {.name = "only the new password",
         .input = {.new_password = "fresh"},
         .triggers = {forms::profile_trigger::new_password_blank}},
        {.name = "only the confirmation",
         .input = {.confirm_password = "fresh"},
         .triggers = {forms::profile_trigger::new_password_blank}},
        {.name = "the current password",
         .input = {.new_password = "secret", .confirm_password = "secret"},
         .triggers = {forms::profile_trigger::new_password_same}},
        {.name = "a space in both",
         .input = {.new_password = "pass word", .confirm_password = "pass word"},
         .triggers = {forms::profile_trigger::new_password_space}},
        {.name = "a space and no confirmation",
         .input = {.new_password = "pass word"},
         .triggers = {forms::profile_trigger::new_password_blank,
                      forms::profile_trigger::new_password_space}},
        {.name = "letter case counts",
         .input = {.new_password = "fresh", .confirm_password = "frEsh"},
         .triggers = {forms::profile_trigger::new_password_mismatch}},
        {.name = "a mismatch still saves the changed preference",
         .input = {.new_password = "one", .confirm_password = "two", .ask_log_out = false},
         .triggers = {forms::profile_trigger::new_password_mismatch,
                      forms::profile_trigger::ask_log_out_changed},
         .ask_log_out = false},
        {.name = "a new password",
         .input = {.new_password = "fresh", .confirm_password = "fresh"},
         .triggers = {forms::profile_trigger::new_password_changed},
         .new_password = "fresh"},
        {.name = "both changed",
         .input = {.new_password = "fresh",
                   .confirm_password = "fresh",
                   .ask_log_out = true,
                   .stored_ask_log_out = false},
         .triggers = {forms::profile_trigger::new_password_changed,
                      forms::profile_trigger::ask_log_out_changed},
         .new_password = "fresh",
         .ask_log_out = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> asked;
        // The callback plays the stored password, "secret". The pair "secret" and "secret" passes
        // the other checks, is asked about once and ends as new_password_same.
        const forms::ProfileSave save =
            forms::decide_profile_save(c.input, [&asked](const std::string& typed) {
                asked.push_back(typed);
                return typed == "secret";
            });
        EXPECT_EQ(save.triggers, c.triggers);
        EXPECT_EQ(save.new_password, c.new_password);
        EXPECT_EQ(save.ask_log_out, c.ask_log_out);
        // The costly check of the current password runs only for a pair that could be set.
        const bool settable = !c.input.new_password.empty() &&
                              c.input.new_password == c.input.confirm_password &&
                              c.input.new_password.find(' ') == std::string::npos;
        EXPECT_EQ(asked.size(), settable ? 1U : 0U);
    }
}
