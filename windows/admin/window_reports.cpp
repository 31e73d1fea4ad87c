// The Reports: sales per week or month, the best-selling items, the users' debt day by day and the losses
// the stock counts found, each as a chart to look at, save as a picture or export as figures.
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <optional>
#include <string>
#include <system_error>

#include "admin/reports.h"
#include "data/data.h"
#include "ui/event_keys.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/history_csv.h"
#include "windows/windows.h"

namespace {

namespace key = keys::reports;
constexpr ui::Size window_size{1880, 980};
constexpr ui::Size chart_size{1800, 620};

struct ChartChoice {
    const char* label;
    ui::Key key;
    Qt::Key shortcut;
    ReportChart chart;
};

const ChartChoice chart_choices[] = {
    {"Sales [1]", key::sales, Qt::Key_1, ReportChart::sales},
    {"Top Quantity [2]", key::top_quantity, Qt::Key_2, ReportChart::top_quantity},
    {"Top Profit [3]", key::top_profit, Qt::Key_3, ReportChart::top_profit},
    {"Debt [4]", key::debt, Qt::Key_4, ReportChart::debt},
    {"Losses [5]", key::losses, Qt::Key_5, ReportChart::losses},
};

ui::Element choice_button(const char* label, ui::Key key) {
    return ui::with_margin(ui::button({.label = label, .key = key, .font = {"Roboto", 10, true}}), 5);
}

ui::Layout reports_layout() {
    ui::ElementRow choices;
    for (const ChartChoice& choice : chart_choices) {
        choices.push_back(choice_button(choice.label, choice.key));
    }
    choices.push_back(ui::gap(30));
    choices.push_back(choice_button("Weeks [LEFT]", key::weeks));
    choices.push_back(choice_button("Months [RIGHT]", key::months));
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("REPORTS")}),
        ui::centred({ui::subheading("Choose a chart, then save it or export its figures.")}),
        ui::vertical_gap(16),
        ui::centred(std::move(choices)),
        ui::vertical_gap(10),
        ui::centred({ui::image({.key = key::chart, .size = chart_size})}),
        ui::vertical_gap(30),
        ui::centred({ui::button({.label = "Go Back [ESC]", .key = keys::go_back}),
                     ui::button({.label = "Save Chart [HOME]", .key = key::save_chart}),
                     ui::button({.label = "Export Figures [END]", .key = key::export_figures})}),
    };
}

// The Downloads folder in the home folder, as the History export starts in; the home folder without one.
std::string save_start_folder() {
    const QDir home(QDir::homePath());
    const QString downloads = home.filePath(QStringLiteral("Downloads"));
    return ui::to_string(QFileInfo(downloads).isDir() ? downloads : home.path());
}

void show_outcome(bool saved, const std::string& kind) {
    if (saved) {
        window_popup_general({.title = kind == "PNG" ? "Chart Saved" : "Figures Exported",
                              .icon = "success",
                              .text = "The " + kind + " file has been saved.",
                              .button_true = "Okay"});
        return;
    }
    window_popup_general({.title = kind == "PNG" ? "Save Failed" : "Export Failed",
                          .icon = "warning",
                          .text = "The " + kind + " file could not be saved.",
                          .button_true = "Okay"});
}

// Written beside the chosen file and renamed over it once whole, readable by its owner only, as the
// History export is: the chosen path is used as it is.
void save_file(const std::string& kind, const std::string& file_types, const std::string& contents) {
    play_sound("tick");
    const std::string path = ui::get_save_file_path("Save As", save_start_folder(), file_types, "");
    if (path.empty()) {
        return;
    }
    try {
        write_file_replacing(path, contents);
    } catch (const std::system_error&) {
        show_outcome(false, kind);
        return;
    }
    show_outcome(true, kind);
}

// The chart is drawn by a chart view that stays hidden and shown as its picture: a window scaled down to a
// small display is itself drawn through a graphics view, which draws no graphics view inside it. Each
// chart's figures are read when it is first shown, so that a chart opens at the cost of its own report.
class ReportsView {
  public:
    explicit ReportsView(ui::Window& window) : window_(window), day_(get_reports_day()) {
        view_ = new QChartView(window.widget(key::chart));
        view_->hide();
        view_->resize(chart_size.width, chart_size.height);
        view_->setRenderHint(QPainter::Antialiasing);
        view_->setFrameShape(QFrame::NoFrame);
        view_->setStyleSheet(QStringLiteral("background: transparent"));
        start(ReportSpan::weeks);
        show_chart();
    }

    void choose(ReportChart chart) {
        play_sound(chart == chart_ ? "nope" : "tick");
        chart_ = chart;
        show_chart();
    }

    void choose(ReportSpan span) {
        if (span == reports_.span) {
            play_sound("nope");
            return;
        }
        play_sound("tick");
        start(span);
        show_chart();
    }

    void save_chart() const {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        view_->grab().save(&buffer, "PNG");
        save_file("PNG", "PNG Files (*.png)", png.toStdString());
    }

    void export_figures() const {
        save_file("CSV", "CSV Files (*.csv)", format_report_csv(chart_, reports_));
    }

  private:
    struct Read {
        bool sales = false, items = false, debt = false, losses = false;
    };

    void start(ReportSpan span) {
        reports_ = Reports{.span = span,
                           .periods = get_report_periods(span, day_),
                           .months = get_report_periods(ReportSpan::months, day_)};
        read_ = {};
    }

    void read_sales() {
        if (!read_.sales) {
            reports_.sales = get_report_sales(reports_.periods);
            read_.sales = true;
        }
    }

    void read_for(ReportChart chart) {
        switch (chart) {
            case ReportChart::sales:
                read_sales();
                return;
            case ReportChart::top_quantity:
            case ReportChart::top_profit:
                if (!read_.items) {
                    reports_.items = get_report_items(reports_.periods.front().first_day, day_);
                    read_.items = true;
                }
                return;
            case ReportChart::debt:
                if (!read_.debt) {
                    reports_.debt = get_report_debt(reports_.periods.front().first_day, day_);
                    read_.debt = true;
                }
                return;
            case ReportChart::losses:
                break;
        }
        if (!read_.losses) {
            // The losses are by month whatever the span, each month's rate of that month's sales.
            if (reports_.span == ReportSpan::months) {
                read_sales();
                reports_.losses = get_report_losses(reports_.months, reports_.sales);
            } else {
                reports_.losses = get_report_losses(reports_.months, get_report_sales(reports_.months));
            }
            read_.losses = true;
        }
    }

    // Shown as drawn, without a PNG made and read back: only a save makes one.
    void show_chart() {
        read_for(chart_);
        QChart* previous = view_->chart();
        view_->setChart(make_report_chart(chart_, reports_));
        delete previous;
        qobject_cast<QLabel*>(window_.widget(key::chart))->setPixmap(view_->grab());
    }

    ui::Window& window_;
    std::string day_;  // the reports' last day, read once: a window left open past midnight keeps its day
    Reports reports_;
    Read read_;
    ReportChart chart_ = ReportChart::sales;
    QChartView* view_ = nullptr;  // the window's, hidden
};

}  // namespace

WindowState window_reports() {
    ui::Window window(ui::main_title("Reports"), window_size, reports_layout());
    ReportsView reports(window);

    ui::EventLoop<WindowState> loop(window);
    loop.back_to(keys::go_back, Qt::Key_Escape, WindowState::admin)
        .leaves_when_idle(get_idle_time(IdleSide::admin), WindowState::welcome);
    for (const ChartChoice& choice : chart_choices) {
        loop.on(choice.key, choice.shortcut, [&reports, &choice] { reports.choose(choice.chart); });
    }
    return loop.on(key::weeks, Qt::Key_Left, [&] { reports.choose(ReportSpan::weeks); })
        .on(key::months, Qt::Key_Right, [&] { reports.choose(ReportSpan::months); })
        .on(key::save_chart, Qt::Key_Home, [&] { reports.save_chart(); })
        .on(key::export_figures, Qt::Key_End, [&] { reports.export_figures(); })
        .run();
}
