// The Admin Control Panel's event keys, shared by the panel and its tests.
#pragma once

#include "ui/key.h"

namespace keys::admin_control_panel {

inline constexpr ui::Key history{"-BUTTON_HISTORY-"};
inline constexpr ui::Key stats{"-BUTTON_STATS-"};
inline constexpr ui::Key event{"-BUTTON_EVENT-"};
inline constexpr ui::Key users{"-BUTTON_USERS-"};
inline constexpr ui::Key items{"-BUTTON_ITEMS-"};
inline constexpr ui::Key settings{"-BUTTON_SETTINGS-"};
inline constexpr ui::Key stock{"-BUTTON_STOCK-"};
inline constexpr ui::Key reports{"-BUTTON_REPORTS-"};
inline constexpr ui::Key exit{"-BUTTON_EXIT-"};
inline constexpr ui::Key test{"-TEST_KEY-"};             // the hidden road to the Test window
inline constexpr ui::Key low_stock{"-TEXT_LOW_STOCK-"};  // how many items are at or below their level

}  // namespace keys::admin_control_panel
