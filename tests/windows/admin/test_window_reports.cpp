// The Reports window: its keys choose the chart and the span, and a chart is saved as a PNG and its
// figures as a CSV through the History export's dialog and file rules.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "admin/reports.h"
#include "data/data.h"
#include "data/reports.h"
#include "testing/test_driver.h"
#include "ui/play_sound.h"
#include "ui/window.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

namespace key = keys::reports;

// Two of an item bought today, whose name a spreadsheet would run.
void init_reports() {
    // Storage has to exist before the purchase can be appended to it.
    init_storage();
    // The item's name and quantity are given only inside the description, so the reports have to
    // read them back from that text: 2 x $1.50 makes the total of $3.00, and the profit of $1.00
    // is for both together.
    append_history({.mode = "Guest",
                    .action = "Purchase",
                    .description = "2 x \"=SUM(A1)\" for $1.50 each",
                    .total = 3.0,
                    .profit = 1.0});
}

// Makes a step that passes when the chart on show has this title. The title is captured by copy
// because the step runs long after this function has returned.
Step expect_chart(const std::string& title) {
    return check("the chart " + title, [title](ui::Window& window) {
        // The view is looked up when the step runs, not when the script is built, so it is the one
        // shown after the keys pressed before it.
        const auto* view = window.widget(key::chart)->findChild<QChartView*>();
        if (view == nullptr || view->chart() == nullptr || ui::to_string(view->chart()->title()) != title) {
            throw ScriptFailure("the chart shown is not " + title);
        }
    });
}

// Reads in binary so that the \r\n line ends are compared as they are on disk. A file that cannot
// be opened gives an empty string, which then fails the comparison.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Masks off the file type bits and asks for exactly 0600: read and write for the owner, nothing
// for group or others. A missing file counts as false.
bool owner_only(const std::filesystem::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && (status.st_mode & 0777) == 0600;
}

}  // namespace

TEST(WindowReports, KeysChooseTheChartAndTheSpan) {
    init_reports();
    // The sounds match the steps one by one: "pop" for the opening, "nope" for Left, "tick" for
    // Right and the first 2, "nope" for the second 2, then "tick" for the click and for 4, 5 and
    // 1. Returning to the sales chart with 1 still shows months, so the span outlives a change of
    // chart.
    const WindowState result =
        run_script(window_reports,
                   {
                       expect_title(ui::main_title("Reports")),
                       expect_chart("Sales per Week, Last 12 Weeks"),
                       press(Qt::Key_Left),  // weeks already
                       press(Qt::Key_Right),
                       expect_chart("Sales per Month, Last 12 Months"),
                       press(Qt::Key_2),
                       expect_chart("Top Ten Items by Quantity"),
                       press(Qt::Key_2),
                       click(key::top_profit),
                       expect_chart("Top Ten Items by Profit"),
                       press(Qt::Key_4),
                       expect_chart("Total Debt of All Users, Day by Day"),
                       press(Qt::Key_5),
                       expect_chart("Losses per Month from the Stock "
                                    "Counts, and the Loss Rate"),
                       press(Qt::Key_1),
                       expect_chart("Sales per Month, Last 12 Months"),
                       expect_sounds({"pop", "nope", "tick", "tick", "nope", "tick", "tick", "tick", "tick"}),
                       press(Qt::Key_Escape),
                   });
    EXPECT_EQ(result, WindowState::admin);
}

TEST(WindowReports, SavesTheChartAndItsFiguresForTheOwnerOnly) {
    init_reports();
    // The dialog is answered with full paths below this folder. Its "missing" subfolder is
    // deliberately not created, so that the last export has nowhere to write.
    const std::filesystem::path folder = std::filesystem::absolute("saved");
    std::filesystem::create_directories(folder);
    // Each dialog answer is set before the key that opens the dialog. End exports the figures and
    // Home saves the picture, both for the chart chosen with 2.
    run_script(window_reports, {
                                   press(Qt::Key_2),
                                   answer_file_dialog((folder / "top.csv").string()),
                                   press(Qt::Key_End),
                                   expect_popup("Figures Exported", "The CSV file has been saved."),
                                   press(Qt::Key_Return),
                                   answer_file_dialog((folder / "top.png").string()),
                                   press(Qt::Key_Home),
                                   expect_popup("Chart Saved", "The PNG file has been saved."),
                                   press(Qt::Key_Return),
                                   answer_file_dialog(""),  // cancelled: nothing is written, nothing is said
                                   press(Qt::Key_End),
                                   answer_file_dialog((folder / "missing" / "top.csv").string()),
                                   press(Qt::Key_End),
                                   expect_popup("Export Failed", "The CSV file could not be saved."),
                                   press(Qt::Key_Return),
                                   press(Qt::Key_Escape),
                               });
    // The apostrophe put before the equals sign makes a spreadsheet take the name as text instead
    // of running it as a formula.
    EXPECT_EQ(read_file(folder / "top.csv"), "Rank,Item,Quantity,Profit\r\n1,'=SUM(A1),2,$1.00\r\n");
    const QImage chart(QString::fromStdString((folder / "top.png").string()));
    // A picture that failed to load would have the size 0 x 0, so this also proves that the PNG
    // can be read.
    EXPECT_EQ(chart.size(), QSize(1800, 620));
    EXPECT_TRUE(owner_only(folder / "top.csv"));
    EXPECT_TRUE(owner_only(folder / "top.png"));
    // The two files are the CSV and the PNG. A "missing" folder created by the failed export would
    // be counted too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);  // no part left behind
}

// The figures of every chart, as the window exports them.
TEST(ReportFigures, EveryChartsFiguresAsCsv) {
    // Filled by hand, without storage, so only the formatting is tested. The lists run in
    // parallel: sales[i] belongs to periods[i] and losses[i] to months[i].
    Reports reports;
    reports.span = ReportSpan::weeks;
    reports.periods = {{"2026-12-28", "2027-01-03", "Dec 28"}};
    // 1234.5 becomes "$1,234.50" and needs quotes because of its thousands comma. The negative
    // profit has its sign before the dollar sign and is not taken for a formula.
    reports.sales = {{1234.5, -0.25}};
    reports.items.by_profit = {{"Cola, cold", 3, 0.9}};
    reports.debt = {{"2027-01-03", 7.5}};
    reports.months = {{"2027-01-01", "2027-01-31", "Jan 2027"}, {"2026-12-01", "2026-12-31", "Dec 2026"}};
    // A rate of 0.125 is written as 12.50%, and a month without a rate as "-", which keeps it
    // apart from a rate of zero.
    reports.losses = {{2.0, 0.125}, {0.0, std::nullopt}};
    EXPECT_EQ(format_report_csv(ReportChart::sales, reports),
              "Period,First Day,Last Day,Money Taken,Profit\r\nDec "
              "28,2026-12-28,2027-01-03,\"$1,234.50\",-$0.25\r\n");
    EXPECT_EQ(format_report_csv(ReportChart::top_profit, reports),
              "Rank,Item,Quantity,Profit\r\n1,\"Cola, cold\",3,$0.90\r\n");
    // by_quantity was left empty, so only the header comes out. A row here would mean that the two
    // rankings had been mixed up.
    EXPECT_EQ(format_report_csv(ReportChart::top_quantity, reports), "Rank,Item,Quantity,Profit\r\n");
    EXPECT_EQ(format_report_csv(ReportChart::debt, reports), "Date,Debt\r\n2027-01-03,$7.50\r\n");
    EXPECT_EQ(format_report_csv(ReportChart::losses, reports),
              "Month,First Day,Last Day,Losses,Loss Rate\r\nJan 2027,2027-01-01,2027-01-31,$2.00,12.50%\r\n"
              "Dec 2026,2026-12-01,2026-12-31,$0.00,-\r\n");
}

// The axis draws its labels as rich text: an item's name, which people typed, is shown as typed.
TEST(ReportCharts, ItemNamesAreShownAsTypedNotAsMarkup) {
    Reports reports;
    reports.items.by_quantity = {{"<b>Fish</b> & Chips", 2, 1.0}};
    // The chart is not handed to a view that would own it, so the test has to delete it.
    const std::unique_ptr<QChart> chart(make_report_chart(ReportChart::top_quantity, reports));
    const QList<QAbstractAxis*> axes = chart->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    // The cast gives null for another kind of axis, which the next line turns into a failure
    // before the pointer is used.
    auto* names = qobject_cast<QBarCategoryAxis*>(axes.front());
    ASSERT_NE(names, nullptr);
    // The ampersand is escaped as well as the angle brackets, and each just once: a second pass
    // would turn "&lt;" into "&amp;lt;".
    EXPECT_EQ(names->categories(), QStringList{"&lt;b&gt;Fish&lt;/b&gt; &amp; Chips"});
}
