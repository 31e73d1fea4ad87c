/*
 * Checks how a save of the settings is planned: the typed texts, the kept values and the values
 * from the file go into forms::plan_settings_save, and out comes a plan of refusals, values to
 * store and whether to clear the passwords. The plan() helper runs it with a stand-alone in-use
 * check that knows one password and records what it was asked. Table cases start from a fresh
 * default Save and change just the fields under test, so a part left alone has to stay out of the
 * plan.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/settings_rules.h"

namespace trigger = forms::settings_trigger;

namespace {

// The window as it opens on a computer set up before: $30.00, guests not let in, no wizard, and the
// admin password "7061" in use.
struct Save {
    // This text and the kept 30.0 below are the same amount, so an untouched Save plans no debt.
    // Change one without the other and other tests start to see a planned debt.
    forms::SettingsTyped typed{.max_user_debt = "$30.00"};
    forms::SettingsKept kept{.max_user_debt = 30.0};
    // The default choices here have to match those in kept, because a choice is planned when the
    // two differ.
    forms::SettingsStored stored{};
};

// Keeps the record of questions beside the plan, so a test can also see that the in-use check was
// not called.
struct Planned {
    forms::SettingsSavePlan plan;
    std::vector<std::string> asked;  // the passwords that the in-use check was asked about
};

// The check captures the local result by reference, so it may be called only while
// plan_settings_save runs, not kept for later.
Planned plan(const Save& save) {
    Planned planned;
    planned.plan =
        forms::plan_settings_save(save.typed, save.kept, save.stored, [&](const std::string& password) {
            planned.asked.push_back(password);
            // Only "7061" counts as in use, so "4321" passes and "7061" is refused as the same
            // password.
            return password == "7061";
        });
    return planned;
}

}  // namespace

// Blank, space and mismatch are judged separately and can be refused together, but the in-use
// question is asked only once the pair has passed all three.
TEST(SettingsRules, PasswordChecksAreIndependentAndOnlyAGoodPairIsCheckedForUse) {
    struct Case {
        std::string typed_new, typed_confirm;
        // The defaults stand for no refusal, nothing stored and no question asked, so a case names
        // only what differs from that.
        std::vector<forms::Trigger> refusals = {};
        std::optional<std::string> stored = std::nullopt;
        std::vector<std::string> asked = {};
    };
    // A mismatch is reported only when both texts are filled: "43 21" with an empty confirmation
    // gives blank and space, while "4321" with "43 21" gives space and mismatch.
    for (const Case& c : {
             Case{.typed_new = "4321", .typed_confirm = "", .refusals = {trigger::password_blank}},
             Case{.typed_new = "", .typed_confirm = "4321", .refusals = {trigger::password_blank}},
             Case{.typed_new = "43 21", .typed_confirm = "43 21", .refusals = {trigger::password_space}},
             Case{.typed_new = "43 21",
             .typed_confirm = "",
             .refusals = {trigger::password_blank, trigger::password_space}},
             Case{.typed_new = "4321",
             .typed_confirm = "43 21",
             .refusals = {trigger::password_space, trigger::password_mismatch}},
             Case{.typed_new = "4321", .typed_confirm = "1234", .refusals = {trigger::password_mismatch}},
             Case{.typed_new = "7061",
             .typed_confirm = "7061",
             .refusals = {trigger::password_same},
             .asked = {"7061"}},
             Case{.typed_new = "4321", .typed_confirm = "4321", .stored = "4321", .asked = {"4321"}},
             // Only a space counts: a tab is a character of the password like any other.
             Case{.typed_new = "43\t21", .typed_confirm = "43\t21", .stored = "43\t21", .asked = {"43\t21"}},
         }) {
        SCOPED_TRACE("\"" + c.typed_new + "\" / \"" + c.typed_confirm + "\"");
        Save save;
        save.typed.new_password = c.typed_new;
        save.typed.confirm_password = c.typed_confirm;
        const Planned planned = plan(save);
        // Comparing whole vectors fixes the order and the number of refusals: a space in both
        // texts is refused once, not twice.
        EXPECT_EQ(planned.plan.refusals, c.refusals);
        EXPECT_EQ(planned.plan.admin_password, c.stored);
        EXPECT_EQ(planned.asked, c.asked);
        // Something is typed in every case, so the passwords are cleared whether the pair is
        // refused or stored.
        EXPECT_TRUE(planned.plan.clear_passwords);
        EXPECT_FALSE(planned.plan.max_user_debt || planned.plan.guest_mode_enabled ||
                     planned.plan.launch_configuration);
    }
}

// Two empty passwords mean no change of password, not a blank one: password_blank needs one of the
// two to be filled.
TEST(SettingsRules, NothingChangedPlansNothing) {
    const Planned planned = plan(Save{});
    EXPECT_TRUE(planned.plan.refusals.empty());
    EXPECT_FALSE(planned.plan.clear_passwords);
    // An optional tests as true when it holds a value, so even a planned false or 0 would fail
    // here.
    EXPECT_FALSE(planned.plan.admin_password || planned.plan.max_user_debt ||
                 planned.plan.guest_mode_enabled || planned.plan.launch_configuration);
    EXPECT_TRUE(planned.asked.empty());
}

// The typed amount is taken in whole cents and then compared with the kept amount as it would be
// shown.
TEST(SettingsRules, MaxUserDebtIsStoredOnlyWhenItIsAnotherAmountAboveZero) {
    struct Case {
        std::string typed;
        // With 30.0 kept by default, the case "30" is no change and has neither a stored amount
        // nor a refusal.
        double kept = 30.0;
        std::optional<double> stored = std::nullopt;
        std::vector<forms::Trigger> refusals = {};
    };
    // "1e999" is beyond the range of a double and is refused as invalid, not capped. "$1,000.505"
    // loses its sign, comma and part of a cent and is stored as 1000.5.
    for (const Case& c : {
             Case{.typed = "0", .refusals = {trigger::debt_low}},
             Case{.typed = "-$5", .refusals = {trigger::debt_low}},
             Case{.typed = "0.004", .refusals = {trigger::debt_low}},  // rounds to zero
             Case{.typed = "", .refusals = {trigger::debt_blank}},
             Case{.typed = "   ", .refusals = {trigger::debt_blank}},
             Case{.typed = "thirty", .refusals = {trigger::debt_invalid}},
             Case{.typed = "1e999", .refusals = {trigger::debt_invalid}},
             Case{.typed = "45", .stored = 45.0},
             Case{.typed = "$1,000.505", .stored = 1000.5},
             Case{.typed = "30"},
             // A hand-written 30.004 is shown as $30.00, so $30.00 typed back is no change.
             Case{.typed = "$30.00", .kept = 30.004},
             Case{.typed = "30.01", .kept = 30.004, .stored = 30.01},
         }) {
        SCOPED_TRACE("\"" + c.typed + "\"");
        Save save;
        save.typed.max_user_debt = c.typed;
        save.kept.max_user_debt = c.kept;
        const Planned planned = plan(save);
        EXPECT_EQ(planned.plan.max_user_debt, c.stored);
        EXPECT_EQ(planned.plan.refusals, c.refusals);
        // No password was typed, so a refused debt must not ask for the passwords to be cleared.
        EXPECT_FALSE(planned.plan.clear_passwords);
    }
}

// The choices are compared with the file, not with what the window opened on.
TEST(SettingsRules, ChoicesAreStoredWhenTheyDifferFromTheFile) {
    struct Case {
        bool kept_guest, kept_launch, stored_guest, stored_launch;
        // An empty optional expects no write, which is not the same as false: false kept over a
        // stored true has to plan a write of false.
        std::optional<bool> guest = std::nullopt, launch = std::nullopt;
    };
    // The four cases cover both choices differing, each one differing alone, and neither, so one
    // choice cannot drag the other into the plan.
    for (const Case& c : {
             Case{.kept_guest = true,
            .kept_launch = true,
            .stored_guest = false,
            .stored_launch = false,
            .guest = true,
            .launch = true},
             Case{.kept_guest = false,
             .kept_launch = true,
             .stored_guest = true,
             .stored_launch = true,
             .guest = false},
             Case{.kept_guest = true,
             .kept_launch = false,
             .stored_guest = true,
             .stored_launch = true,
             .launch = false},
             Case{.kept_guest = true, .kept_launch = true, .stored_guest = true, .stored_launch = true},
         }) {
        Save save;
        save.kept.guest_mode_enabled = c.kept_guest;
        save.kept.launch_configuration = c.kept_launch;
        save.stored = {.guest_mode_enabled = c.stored_guest, .launch_configuration = c.stored_launch};
        const forms::SettingsSavePlan planned = plan(save).plan;
        EXPECT_EQ(planned.guest_mode_enabled, c.guest);
        EXPECT_EQ(planned.launch_configuration, c.launch);
    }
}

// A refused part does not hold the others back; the debt's refusal comes before the password's.
TEST(SettingsRules, ARefusedPartLeavesTheOtherPartsPlanned) {
    Save save;
    // Two parts fail at once here: "0" is too low a debt and "4321" does not match "1234".
    save.typed = {.new_password = "4321", .confirm_password = "1234", .max_user_debt = "0"};
    save.kept.guest_mode_enabled = true;
    const forms::SettingsSavePlan planned = plan(save).plan;
    EXPECT_EQ(planned.refusals, (std::vector<forms::Trigger>{trigger::debt_low, trigger::password_mismatch}));
    // Compared with true on purpose: EXPECT_TRUE would also pass for an optional that holds false.
    EXPECT_EQ(planned.guest_mode_enabled, true);
    EXPECT_FALSE(planned.max_user_debt || planned.admin_password || planned.launch_configuration);
}

TEST(SettingsRules, ChoiceTextsRoundTrip) {
    for (const bool choice : {true, false}) {
        EXPECT_EQ(forms::choice_of(forms::choice_text(choice)), choice);
    }
    // The round trip above would hold for any two distinct texts, so the exact wording is fixed
    // here; the reading is by case, and "true" does not count as "True".
    EXPECT_EQ(forms::choice_text(true), "True");
    EXPECT_FALSE(forms::choice_of("true"));
}
