/*
 * Works out what saving the settings window would store, without storing it. Each setting is
 * compared or checked on its own and adds either a new value or a refusal to one shared plan. A
 * refusal does not remove values already planned, so a plan can hold both.
 */
#include "forms/settings_rules.h"

#include <exception>

#include "data/data.h"
#include "forms/text_rules.h"

namespace forms {

namespace {

// The maximum debt as the window shows it: whole cents, so a hand-written 30.004 counts as the $30.00 shown.
void plan_max_user_debt(const std::string& typed, double kept, SettingsSavePlan& plan) {
    double amount = 0;
    try {
        amount = convert_money(typed);
    } catch (const std::exception&) {
        // Text that cannot be converted ends the check here; the helper tells a blank field from
        // an invalid one.
        plan.refusals.emplace_back(max_user_debt_refusal(typed));
        return;
    }
    // An unchanged amount returns before the limit is tested, so a kept value outside the allowed
    // range is not refused until it is edited.
    if (amount == round_to_cents(kept)) {
        return;
    }
    if (is_allowed_max_user_debt(amount)) {
        plan.max_user_debt = amount;
    } else {
        plan.refusals.emplace_back(settings_trigger::debt_low);
    }
}

// Two empty fields leave the password as it is. The first three checks are independent of each other.
void plan_admin_password(const std::string& typed_new, const std::string& typed_confirm,
                         const std::function<bool(const std::string&)>& password_in_use,
                         SettingsSavePlan& plan) {
    // The debt check may already have added a refusal, so the count is remembered to recognise
    // those added for the password.
    const std::size_t before = plan.refusals.size();
    const bool space = contains_space(typed_new) || contains_space(typed_confirm);
    if (typed_new.empty() != typed_confirm.empty()) {
        plan.refusals.emplace_back(settings_trigger::password_blank);
    }
    if (space) {
        plan.refusals.emplace_back(settings_trigger::password_space);
    }
    if (!typed_new.empty() && !typed_confirm.empty() && typed_new != typed_confirm) {
        plan.refusals.emplace_back(settings_trigger::password_mismatch);
    }
    if (!typed_new.empty() && typed_new == typed_confirm && !space) {
        if (password_in_use(typed_new)) {
            plan.refusals.emplace_back(settings_trigger::password_same);
        } else {
            plan.admin_password = typed_new;
        }
    }
    // The fields are to be cleared after a password refusal or an accepted password, but not
    // because of a debt refusal alone.
    plan.clear_passwords = plan.refusals.size() != before || plan.admin_password.has_value();
}

}  // namespace

std::string choice_text(bool choice) {
    return choice ? "True" : "False";
}

// The match is exact: "true" or an empty text counts as false.
bool choice_of(const std::string& text) {
    return text == "True";
}

Trigger max_user_debt_refusal(const std::string& typed) {
    return is_blank(typed) ? settings_trigger::debt_blank : settings_trigger::debt_invalid;
}

// The debt is planned before the password, so its refusal comes first in the list.
SettingsSavePlan plan_settings_save(const SettingsTyped& typed, const SettingsKept& kept,
                                    const SettingsStored& stored,
                                    const std::function<bool(const std::string&)>& password_in_use) {
    SettingsSavePlan plan;
    // Compared with the file, not with what the window opened on, so a second Save stores nothing.
    if (kept.launch_configuration != stored.launch_configuration) {
        plan.launch_configuration = kept.launch_configuration;
    }
    if (kept.guest_mode_enabled != stored.guest_mode_enabled) {
        plan.guest_mode_enabled = kept.guest_mode_enabled;
    }
    plan_max_user_debt(typed.max_user_debt, kept.max_user_debt, plan);
    plan_admin_password(typed.new_password, typed.confirm_password, password_in_use, plan);
    return plan;
}

}  // namespace forms
