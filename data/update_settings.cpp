/*
 * Turns the fields present in a change into key and value pairs and passes them on in one
 * journaled call. An absent field adds no pair, and a change without any ends before the journal.
 */
#include <string>
#include <utility>

#include "data/journal.h"
#include "data/operations_entry.h"

void update_settings(const SettingsChange& change) {
    SettingChanges settings;
    if (change.launch_configuration) {
        settings.emplace_back("Launch Program Setup Wizard", *change.launch_configuration);
    }
    if (change.guest_mode_enabled) {
        settings.emplace_back("Guest Mode Enabled", *change.guest_mode_enabled);
    }
    if (change.max_user_debt) {
        settings.emplace_back("Max User Debt", *change.max_user_debt);
    }
    if (change.admin_password) {
        // Hashed here, so the typed password itself is not in the list handed on.
        settings.emplace_back("Admin Password", hash_password(*change.admin_password));
    }
    if (settings.empty()) {
        return;
    }
    set_value_settings_journaled(settings, journal_admin);
}
