/*
 * Turns figures already gathered in Reports into one ready-made QChart. make_report_chart picks a
 * builder, and each builder walks its figures once, filling the series and tracking the extremes
 * from which its value axis is then sized. Nothing is kept between calls and Reports is only read.
 * Series and axes are created bare and pass into the chart's ownership when they are added, which
 * has to happen before a series is attached to an axis.
 */
#include <QDateTime>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "admin/reports.h"
#include "ui/window.h"

namespace {

// The window's own fonts, sized for a chart that fills the width of the window.
QFont chart_font(double points, bool bold = false) {
    return ui::qt_font({.family = "Roboto", .points = points, .bold = bold});
}

// The chart has no parent, so it belongs to whoever receives it from make_report_chart.
QChart* new_chart(const std::string& title) {
    auto* chart = new QChart;
    chart->setTitle(ui::to_qstring(title));
    chart->setTitleFont(chart_font(10, true));
    chart->setBackgroundVisible(false);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setFont(chart_font(7));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(8, 8, 8, 8));
    return chart;
}

QBarSet* new_bar_set(const char* name, const char* colour) {
    auto* set = new QBarSet(QString::fromUtf8(name));
    set->setColor(QColor(colour));
    set->setBorderColor(QColor(colour));
    return set;
}

// A value axis that starts at zero (or below, for a loss) and ends a little above the highest figure.
QValueAxis* new_value_axis(double lowest, double highest, const char* format) {
    auto* axis = new QValueAxis;
    axis->setLabelsFont(chart_font(6));
    axis->setLabelFormat(QString::fromUtf8(format));
    // The top is at least 1, so figures that are all zero still give a range with some height: 0
    // to 1. A lowest of -30 and a highest of 200 give -30 to 200. The rounding below works on the
    // range already set, so it must come second.
    axis->setRange(std::min(0.0, lowest), std::max(highest, 1.0));
    axis->applyNiceNumbers();
    return axis;
}

// The axis discards a category it already holds, so the labels must be distinct, or later bars
// would stand over the wrong label.
QBarCategoryAxis* new_category_axis(const QStringList& categories) {
    auto* axis = new QBarCategoryAxis;
    axis->append(categories);
    axis->setLabelsFont(chart_font(6));
    return axis;
}

// The chart takes ownership of the series and both axes here. attachAxis works only between a
// series and an axis that are already on the same chart, hence the order.
void attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* across, QAbstractAxis* up) {
    chart->addSeries(series);
    chart->addAxis(across, Qt::AlignBottom);
    chart->addAxis(up, Qt::AlignLeft);
    series->attachAxis(across);
    series->attachAxis(up);
}

QChart* sales_chart(const Reports& reports) {
    QChart* chart = new_chart(reports.span == ReportSpan::weeks ? "Sales per Week, Last 12 Weeks"
                                                                : "Sales per Month, Last 12 Months");
    QBarSet* taken = new_bar_set("Money Taken", ui::colour_blue);
    QBarSet* profit = new_bar_set("Profit", ui::colour_green);
    QStringList labels;
    double lowest = 0;
    double highest = 0;
    // Periods and sums are paired by position, so the shorter list sets the end: 12 periods with
    // 11 sums draw 11 groups, each with its own label.
    for (std::size_t period = 0; period < std::min(reports.periods.size(), reports.sales.size()); ++period) {
        labels << ui::to_qstring(reports.periods[period].label);
        const SalesSum& sum = reports.sales[period];
        *taken << sum.taken;
        *profit << sum.profit;
        // Both sets share one axis, so its range has to cover the money taken and the profit
        // alike.
        lowest = std::min({lowest, sum.taken, sum.profit});
        highest = std::max({highest, sum.taken, sum.profit});
    }
    auto* series = new QBarSeries;
    series->append(taken);
    series->append(profit);
    attach(chart, series, new_category_axis(labels), new_value_axis(lowest, highest, "$%.2f"));
    return chart;
}

// The first item at the top: a horizontal bar chart draws its first category at the bottom.
QChart* items_chart(const Reports& reports, bool by_quantity) {
    const std::vector<ItemFigure>& items = by_quantity ? reports.items.by_quantity : reports.items.by_profit;
    QChart* chart = new_chart(by_quantity ? "Top Ten Items by Quantity" : "Top Ten Items by Profit");
    QBarSet* set =
        by_quantity ? new_bar_set("Quantity", ui::colour_blue) : new_bar_set("Profit", ui::colour_green);
    QStringList names;
    double lowest = 0;
    double highest = 0;
    // Names and values are filled in the same backwards pass, so each bar keeps its own name: A,
    // B, C is stored as C, B, A and reads A, B, C from the top.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        // The axis draws its labels as rich text: a name is shown as typed, never as markup.
        names << ui::to_qstring(item->name).toHtmlEscaped();
        const double value = by_quantity ? static_cast<double>(item->quantity) : item->profit;
        *set << value;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    QValueAxis* values = new_value_axis(lowest, highest, by_quantity ? "%d" : "$%.2f");
    QBarCategoryAxis* categories = new_category_axis(names);
    chart->addSeries(series);
    chart->addAxis(values, Qt::AlignBottom);
    chart->addAxis(categories, Qt::AlignLeft);
    series->attachAxis(values);
    series->attachAxis(categories);
    chart->legend()->setVisible(false);
    return chart;
}

// Expects an ISO date such as 2024-03-09. Noon is well away from the hours at which clocks usually
// change, so the moment exists and stays on its own day.
QDateTime moment_of(const std::string& date) {
    return QDateTime(QDate::fromString(ui::to_qstring(date), Qt::ISODate), QTime(12, 0));
}

QChart* debt_chart(const Reports& reports) {
    QChart* chart = new_chart("Total Debt of All Users, Day by Day");
    auto* series = new QLineSeries;
    series->setName(QStringLiteral("Debt"));
    QPen pen{QColor(ui::colour_red)};
    pen.setWidth(4);
    series->setPen(pen);
    double highest = 0;
    for (const DebtDay& day : reports.debt) {
        // A date axis measures in milliseconds since the epoch, so the points must use the same
        // unit.
        series->append(static_cast<qreal>(moment_of(day.date).toMSecsSinceEpoch()), day.debt);
        highest = std::max(highest, day.debt);
    }
    auto* days = new QDateTimeAxis;
    days->setFormat(QStringLiteral("MMM d"));
    days->setLabelsFont(chart_font(6));
    // Seven ticks include both ends and cut the span into six equal parts: 30 days get a label
    // every 5 days.
    days->setTickCount(7);
    // An empty list has no first or last day to read. Otherwise the days must run from oldest to
    // newest, since the ends of the list become the ends of the axis.
    if (!reports.debt.empty()) {
        days->setRange(moment_of(reports.debt.front().date), moment_of(reports.debt.back().date));
    }
    attach(chart, series, days, new_value_axis(0, highest, "$%.2f"));
    chart->legend()->setVisible(false);
    return chart;
}

QChart* losses_chart(const Reports& reports) {
    QChart* chart = new_chart("Losses per Month from the Stock Counts, and the Loss Rate");
    QBarSet* losses = new_bar_set("Losses", ui::colour_red);
    auto* rate = new QLineSeries;
    rate->setName(QStringLiteral("Loss Rate"));
    QPen pen{QColor(ui::colour_orange)};
    pen.setWidth(4);
    rate->setPen(pen);
    QStringList labels;
    double lowest = 0;
    double highest = 0;
    double highest_rate = 0;
    for (std::size_t month = 0; month < std::min(reports.months.size(), reports.losses.size()); ++month) {
        labels << ui::to_qstring(reports.months[month].label);
        const MonthLoss& loss = reports.losses[month];
        *losses << loss.loss;
        lowest = std::min(lowest, loss.loss);
        highest = std::max(highest, loss.loss);
        // The rate is a fraction, so 0.034 is drawn as 3.4. A month without a rate counts as 0,
        // which keeps the line unbroken.
        const double percent = loss.rate.value_or(0) * 100;
        // A category axis centres its categories on 0, 1, 2 and so on, so the month's index puts
        // the point over the middle of that month's bar.
        rate->append(static_cast<qreal>(month), percent);
        highest_rate = std::max(highest_rate, percent);
    }
    auto* bars = new QBarSeries;
    bars->append(losses);
    QBarCategoryAxis* months = new_category_axis(labels);
    attach(chart, bars, months, new_value_axis(lowest, highest, "$%.2f"));
    // The line shares the months axis, which attach has just put on the chart, but not the dollar
    // axis.
    chart->addSeries(rate);
    // Percentages get their own scale on the right, reaching at least 10, so that a highest rate
    // of 2.5 stays low in the chart instead of filling its height.
    QValueAxis* percent = new_value_axis(0, std::max(highest_rate, 10.0), "%.1f%%");
    chart->addAxis(percent, Qt::AlignRight);
    rate->attachAxis(months);
    rate->attachAxis(percent);
    return chart;
}

}  // namespace

QChart* make_report_chart(ReportChart chart, const Reports& reports) {
    switch (chart) {
        case ReportChart::sales:
            return sales_chart(reports);
        case ReportChart::top_quantity:
            return items_chart(reports, true);
        case ReportChart::top_profit:
            return items_chart(reports, false);
        case ReportChart::debt:
            return debt_chart(reports);
        case ReportChart::losses:
            // Leaves the switch for the return below, so the function returns a chart on every
            // path.
            break;
    }
    return losses_chart(reports);
}
