#include "admin/settings_save.h"

#include <exception>
#include <utility>

#include "data/data.h"
#include "data/journal.h"

namespace {

namespace trigger = forms::settings_trigger;
using Changes = std::vector<std::pair<std::string, SettingValue>>;

}  // namespace

std::vector<std::string> write_settings_save(const forms::SettingsSavePlan& plan,
                                             const forms::SettingsTyped& typed, forms::SettingsKept& kept) {
    Changes changes;
    std::vector<std::string> stored;
    if (plan.launch_configuration) {
        changes.emplace_back("Launch Program Setup Wizard", *plan.launch_configuration);
        stored.emplace_back(trigger::launch_configuration_changed);
    }
    if (plan.guest_mode_enabled) {
        changes.emplace_back("Guest Mode Enabled", *plan.guest_mode_enabled);
        stored.emplace_back(trigger::guest_mode_changed);
    }
    // Hashed before anything is written: the hash takes the longest of the whole Save.
    Changes password;
    if (plan.admin_password) {
        password.emplace_back("Admin Password", hash_password(*plan.admin_password));
    }
    bool written = false;
    if (plan.max_user_debt) {
        Changes with_debt = changes;
        with_debt.emplace_back("Max User Debt", *plan.max_user_debt);
        with_debt.insert(with_debt.end(), password.begin(), password.end());
        try {
            set_value_settings_journaled(with_debt, journal_admin);
            written = true;
            kept.max_user_debt = *plan.max_user_debt;
            stored.emplace_back(trigger::debt_changed);
        } catch (const std::exception&) {
            stored.emplace_back(forms::max_user_debt_refusal(typed.max_user_debt));
        }
    }
    if (!written) {
        changes.insert(changes.end(), password.begin(), password.end());
        set_value_settings_journaled(changes, journal_admin);
    }
    if (plan.admin_password) {
        stored.emplace_back(trigger::password_changed);
    }
    return stored;
}
