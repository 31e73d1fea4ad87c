/*
 * Stores a single setting by handing set_value_settings a list of one.
 */
#include "data/data.h"

void set_value_setting(std::string_view setting, const SettingValue& value) {
    set_value_settings({{std::string(setting), value}});
}
