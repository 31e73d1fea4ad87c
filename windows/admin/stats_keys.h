// The Stats window's own event keys, named once for the window and its tests.
#pragma once

namespace keys::stats {

inline constexpr const char* total_money = "-INPUT_TOTAL_MONEY-";
inline constexpr const char* customer_credit = "-INPUT_CUSTOMER_CREDIT-";
inline constexpr const char* customer_debt = "-INPUT_CUSTOMER_DEBT-";
inline constexpr const char* estimated_profit = "-INPUT_ESTIMATED_PROFIT-";
inline constexpr const char* vendor_money = "-INPUT_VENDOR_MONEY-";
inline constexpr const char* calculate = "-BUTTON_CALCULATE-";

}  // namespace keys::stats
