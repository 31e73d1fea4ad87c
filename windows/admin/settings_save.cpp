#include "admin/settings_save.h"

#include <utility>

#include "data/data.h"
#include "data/journal.h"

namespace {

namespace trigger = forms::settings_trigger;

}  // namespace

std::vector<std::string> write_settings_save(const forms::SettingsSavePlan& plan, forms::SettingsKept& kept) {
    std::vector<std::pair<std::string, SettingValue>> changes;
    std::vector<std::string> stored;
    if (plan.launch_configuration) {
        changes.emplace_back("Launch Program Setup Wizard", *plan.launch_configuration);
        stored.emplace_back(trigger::launch_configuration_changed);
    }
    if (plan.guest_mode_enabled) {
        changes.emplace_back("Guest Mode Enabled", *plan.guest_mode_enabled);
        stored.emplace_back(trigger::guest_mode_changed);
    }
    if (plan.max_user_debt) {
        changes.emplace_back("Max User Debt", *plan.max_user_debt);
        stored.emplace_back(trigger::debt_changed);
    }
    if (plan.admin_password) {
        changes.emplace_back("Admin Password", hash_password(*plan.admin_password));
        stored.emplace_back(trigger::password_changed);
    }
    // The plan holds only amounts the rules took, so a failure here is the file's or the disk's, never the
    // typed amount's: it ends the program through the crash log with nothing of the Save stored.
    set_value_settings_journaled(changes, journal_admin);
    if (plan.max_user_debt) {
        kept.max_user_debt = *plan.max_user_debt;
    }
    return stored;
}
