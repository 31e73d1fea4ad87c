// Texts too long for their place: a table cell or a display field cut at its width shows its whole text in
// a tooltip (and one whose text fits shows none), and a wrapped popup text never breaks a money value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGraphicsView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTextLayout>
#include <QToolTip>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/test_driver.h"
#include "ui/popups.h"
#include "ui/window.h"

using namespace ui::testing;

namespace {

constexpr ui::Key key_table{"-TABLE_ROWS-"};
constexpr ui::Key key_display{"-TEXT_SELECTION-"};

// The pointer resting on a point of a widget: the tooltip it then shows, or none.
std::optional<std::string> tooltip_at(QWidget* widget, const QPoint& point) {
    QToolTip::hideText();
    // A tooltip fades out a little after it is hidden; the next one is judged on a clear display.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    QTest::mouseMove(widget, point);  // the pointer comes to rest there
    QHelpEvent rest(QEvent::ToolTip, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &rest);
    if (!QToolTip::isVisible()) {
        return std::nullopt;
    }
    return QToolTip::text().toStdString();
}

}  // namespace

TEST(CutTexts, ACellOrDisplayCutAtItsWidthShowsItsWholeTextInATooltip) {
    struct Case {
        std::string text;
        int width;  // characters
        bool cut;
    };
    const std::vector<Case> cases = {
        {"Cola 330 ml", 16, false},
        {"A forty-character item name, as entered", 16, true},
        {"1234567890123456", 16, false},  // exactly as wide as the field
        {"12345678901234567", 16, true},
    };
    // Plain, and scaled down through a frame as on a small display, where the pointer rests on the frame.
    for (const char* factor : {"1", "0.5"}) {
        setenv("TUCKBOOK_WINDOW_SCALE", factor, 1);
        for (const Case& item : cases) {
            ui::Window window(
                "Cut", std::nullopt,
                {{ui::table({.key = key_table,
                             .headings = {"Name"},
                             .column_widths = {item.width},
                             .visible_rows = 2,
                             .font_points = 8})},
                 {ui::display({.key = key_display, .width_characters = item.width, .text = item.text})}});
            window.set_table_rows(key_table, {{item.text}});
            window.read();
            // Where the pointer rests: on the element, or on the frame where it shows the element.
            const auto rest_on = [&window](QWidget* element, const QPoint& point) {
                auto* frame = qobject_cast<QGraphicsView*>(window.top_level());
                if (frame == nullptr) {
                    return tooltip_at(element, point);
                }
                const QPoint design = element->mapTo(window.dialog(), point);
                return tooltip_at(frame->viewport(), frame->mapFromScene(QPointF(design)));
            };
            auto* view = qobject_cast<QTableView*>(window.widget(key_table));
            const QPoint cell = view->visualRect(view->model()->index(0, 0)).center();
            const std::optional<std::string> expected =
                item.cut ? std::optional<std::string>(item.text) : std::nullopt;
            EXPECT_EQ(rest_on(view->viewport(), cell), expected)
                << "the cell of " << item.text << " at " << factor;
            QWidget* display = window.widget(key_display);
            EXPECT_EQ(rest_on(display, display->rect().center()), expected)
                << "the display of " << item.text << " at " << factor;
        }
    }
    unsetenv("TUCKBOOK_WINDOW_SCALE");
    QToolTip::hideText();
}

TEST(CutTexts, AWrappedPopupNeverBreaksAMoneyValue) {
    const std::string text =
        "Refund 1 x \"Cola 330 ml\" for $2.50 each to ann? Balance -$3.40 → -$2.50, stock 3 → 4.";
    static const QRegularExpression money(QStringLiteral("-?\\$[0-9,]+\\.[0-9]{2}"));
    // Narrow displays make the popup wrap its text at many places in turn.
    for (int display_width = 700; display_width <= 1900; display_width += 15) {
        run_script(
            [&] {
                ui::set_display_dimensions_override(ui::DisplayDimensions{display_width, 1080});
                window_popup_general({.title = "Confirm Refund", .text = text, .button_true = "Refund"});
            },
            {check("each money value on one line",
                   [&](ui::Window& window) {
                       for (const QLabel* label : window.dialog()->findChildren<QLabel*>()) {
                           if (!label->wordWrap()) {
                               continue;
                           }
                           // The label's text laid out as the label lays it out, line by line.
                           QTextLayout layout(label->text(), label->font());
                           QTextOption option(Qt::AlignCenter);
                           option.setWrapMode(QTextOption::WordWrap);
                           layout.setTextOption(option);
                           layout.beginLayout();
                           QStringList lines;
                           for (QTextLine line = layout.createLine(); line.isValid();
                                line = layout.createLine()) {
                               line.setLineWidth(label->width());
                               lines << label->text()
                                            .mid(line.textStart(), line.textLength())
                                            .remove(QChar(0x2060));
                           }
                           layout.endLayout();
                           for (auto matches = money.globalMatch(QString::fromStdString(text));
                                matches.hasNext();) {
                               const QString value = matches.next().captured();
                               EXPECT_TRUE(
                                   std::any_of(lines.begin(), lines.end(),
                                               [&](const QString& line) { return line.contains(value); }))
                                   << value.toStdString() << " broken across lines at a display "
                                   << display_width << " wide: " << lines.join(" | ").toStdString();
                           }
                       }
                   }),
             expect_popup("Confirm Refund", text), press(Qt::Key_Return)});
    }
    ui::set_display_dimensions_override(std::nullopt);
}
