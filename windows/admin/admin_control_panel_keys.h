// The Admin Control Panel's event keys, shared by the panel and its tests.
#pragma once

namespace keys::admin_control_panel {

inline constexpr const char* history = "-BUTTON_HISTORY-";
inline constexpr const char* stats = "-BUTTON_STATS-";
inline constexpr const char* event = "-BUTTON_EVENT-";
inline constexpr const char* users = "-BUTTON_USERS-";
inline constexpr const char* items = "-BUTTON_ITEMS-";
inline constexpr const char* settings = "-BUTTON_SETTINGS-";
inline constexpr const char* exit = "-BUTTON_EXIT-";
inline constexpr const char* test = "-TEST_KEY-";  // the hidden road to the Test window

}  // namespace keys::admin_control_panel
