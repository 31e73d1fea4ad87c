// The Reports window's charts, their figures as CSV and its event keys, shared by the window and its tests.
#pragma once

#include <string>

#include "data/reports.h"
#include "ui/key.h"

class QChart;

namespace keys::reports {

inline constexpr ui::Key sales{"-BUTTON_SALES-"};
inline constexpr ui::Key top_quantity{"-BUTTON_TOP_QUANTITY-"};
inline constexpr ui::Key top_profit{"-BUTTON_TOP_PROFIT-"};
inline constexpr ui::Key debt{"-BUTTON_DEBT-"};
inline constexpr ui::Key losses{"-BUTTON_LOSSES-"};
inline constexpr ui::Key weeks{"-BUTTON_WEEKS-"};
inline constexpr ui::Key months{"-BUTTON_MONTHS-"};
inline constexpr ui::Key save_chart{"-BUTTON_SAVE_CHART-"};
inline constexpr ui::Key export_figures{"-BUTTON_EXPORT_FIGURES-"};
inline constexpr ui::Key chart{"-BOX_CHART-"};

}  // namespace keys::reports

enum class ReportChart { sales, top_quantity, top_profit, debt, losses };

// The chart of the figures, titled and laid out for the window: a new one, for a QChartView to own.
QChart* make_report_chart(ReportChart chart, const Reports& reports);

// The figures a chart shows, as a CSV text: its headings, then a line for each bar or day, the money as
// money text; item names, which people typed, are guarded against running as formulas.
std::string format_report_csv(ReportChart chart, const Reports& reports);
