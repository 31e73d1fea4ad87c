// On a display smaller than the design every window is shown scaled down through a frame of its own: the
// frame is the window on the display, it is placed in the design's coordinates scaled, and real keys and
// clicks given to it reach the dialog's fields and buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "hover_info_marker.h"
#include "ui/window.h"

namespace {

constexpr ui::Key key_search{"-INPUT_SEARCH-"};
constexpr ui::Key key_done{"-BUTTON_DONE-"};
constexpr ui::Key key_other{"-BUTTON_OTHER-"};

// The factor the program sets for a small display, for as long as the test runs.
class WindowScale {
  public:
    explicit WindowScale(const char* factor) { setenv("TUCKBOOK_WINDOW_SCALE", factor, 1); }
    WindowScale(const WindowScale&) = delete;
    WindowScale& operator=(const WindowScale&) = delete;
    ~WindowScale() { unsetenv("TUCKBOOK_WINDOW_SCALE"); }
};

ui::Event next_event(ui::Window& window) {
    for (int tries = 0; tries < 20; ++tries) {
        const ui::Event event = window.read_without_waiting();
        if (event != ui::no_event) {
            return event;
        }
    }
    return ui::no_event;
}

TEST(ScaledFrame, ASmallDisplayShowsTheWindowScaledDownAndItTakesKeysAndClicks) {
    const WindowScale scale("0.5");
    ui::Window window("Scaled", ui::Size{800, 400},
                      {{ui::input({.key = key_search, .width_characters = 15})},
                       {ui::button({.label = "Done [ENTER]", .key = key_done}),
                        ui::button({.label = "Other", .key = key_other})}});
    EXPECT_EQ(window.read(), ui::no_event);  // shown
    window.bind(Qt::Key_Return, key_done);
    window.focus(key_search);

    QWidget* frame = window.top_level();
    ASSERT_NE(frame, static_cast<QWidget*>(window.dialog()));
    EXPECT_EQ(frame->size(), QSize(400, 200));
    EXPECT_EQ(window.size(), (ui::Size{800, 400}));  // the window keeps its design size
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

    // The display is as large in the design's pixels as the factor makes it, and the window is centred
    // there: the offscreen display of 800 x 600 is 1600 x 1200 at 0.5.
    const ui::DisplayDimensions display = get_display_dimensions();
    EXPECT_EQ(display.width, frame->screen()->geometry().width() * 2);
    EXPECT_EQ(display.height, frame->screen()->geometry().height() * 2);
    move_window_center(window);
    EXPECT_EQ(frame->pos(), QPoint((display.width / 2 - 400 - 8) / 2, (display.height / 2 - 200 - 40) / 2));

    // Typed keys reach the focused field, a bound key raises its event, and a click on a button where the
    // frame shows it presses that button.
    QTest::keyClicks(frame, "Cola 330");
    EXPECT_EQ(qobject_cast<QLineEdit*>(window.widget(key_search))->text(), "Cola 330");
    QTest::keyClick(frame, Qt::Key_Return);
    EXPECT_EQ(next_event(window), key_done);
    auto* other = qobject_cast<QPushButton*>(window.widget(key_other));
    const QPoint centre = other->mapTo(window.dialog(), other->rect().center());
    auto* view = qobject_cast<QGraphicsView*>(frame);
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre / 2);
    EXPECT_EQ(next_event(window), key_other);

    // The title bar's close button asks the window, as the dialog's would; only the window closes it.
    frame->close();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(next_event(window), ui::close_attempted);
    window.close();
    EXPECT_FALSE(frame->isVisible());
}

TEST(ScaledFrame, AtTheDesignsSizeOrLargerTheDialogIsTheWindow) {
    for (const char* factor : {"1", "2", "not a number"}) {
        const WindowScale scale(factor);
        ui::Window window("Unscaled", ui::Size{300, 200}, {{ui::button({.label = "Done", .key = key_done})}});
        EXPECT_EQ(window.top_level(), static_cast<QWidget*>(window.dialog())) << factor;
    }
}

// A tooltip is a window of its own, which no frame scales: its font is made as small as the label beside
// it is drawn.
TEST(ScaledFrame, AnInfoMarkersTooltipIsAsLargeAsTheLabelIsDrawn) {
    const WindowScale scale("0.5");
    ui::Window window("Markers", std::nullopt,
                      {{ui::text("Total Money:"), ui::info_marker("Total money held.")}});
    EXPECT_EQ(window.read(), ui::no_event);
    const auto [marker, label, tooltip] = hover_info_marker(window);
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(tooltip, nullptr) << "no tooltip shown";
    ASSERT_GT(label->font().pixelSize(), 1);
    EXPECT_EQ(tooltip->font().pixelSize(), (label->font().pixelSize() + 1) / 2);
    EXPECT_EQ(tooltip->font().family().toStdString(), "Roboto");
}

}  // namespace
