// The Stats window's own event keys, named once for the window and its tests.
#pragma once

#include "ui/key.h"

namespace keys::stats {

inline constexpr ui::Key total_money{"-INPUT_TOTAL_MONEY-"};
inline constexpr ui::Key customer_credit{"-INPUT_CUSTOMER_CREDIT-"};
inline constexpr ui::Key customer_debt{"-INPUT_CUSTOMER_DEBT-"};
inline constexpr ui::Key estimated_profit{"-INPUT_ESTIMATED_PROFIT-"};
inline constexpr ui::Key vendor_money{"-INPUT_VENDOR_MONEY-"};
inline constexpr ui::Key calculate{"-BUTTON_CALCULATE-"};

}  // namespace keys::stats
