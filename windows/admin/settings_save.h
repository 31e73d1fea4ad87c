// What a Settings Save stores, apart from the window so that the crash-safety checks can run it too.
#pragma once

#include <string>
#include <vector>

#include "forms/settings_rules.h"

// Stores every change of the plan in one replacement of the settings file, so that a Save is whole or
// absent however it is interrupted, and returns the triggers of what was stored in the order setup
// wizard, guest mode, maximum debt, password. A write that fails throws: nothing of the Save is stored.
std::vector<std::string> write_settings_save(const forms::SettingsSavePlan& plan, forms::SettingsKept& kept);
