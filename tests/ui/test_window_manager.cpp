// Under a window manager: a window opened on top of another belongs to it (transient for it), and a popup
// minimised or lost behind its window comes back once that window takes the focus, so the program never
// waits on a popup nobody can see.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "ui/window.h"

namespace {

// Windows are shown plain, and scaled down through a frame as on a small display.
const char* const scales[] = {"1", "0.5"};

class WindowScale {
  public:
    explicit WindowScale(const char* factor) { setenv("TUCKBOOK_WINDOW_SCALE", factor, 1); }
    WindowScale(const WindowScale&) = delete;
    WindowScale& operator=(const WindowScale&) = delete;
    ~WindowScale() { unsetenv("TUCKBOOK_WINDOW_SCALE"); }
};

QWindow* on_display(const ui::Window& window) {
    return window.top_level()->windowHandle();
}

}  // namespace

TEST(WindowManager, AWindowOpenedOnAnotherIsTransientForIt) {
    for (const char* factor : scales) {
        const WindowScale scale(factor);
        ui::Window store("Store", ui::Size{600, 400}, {});
        store.read();
        ASSERT_NE(on_display(store), nullptr);
        EXPECT_EQ(on_display(store)->transientParent(), nullptr) << "a main window belongs to none";
        ui::Window popup("Confirm Log Out", std::nullopt, {{ui::text("Are you sure?")}});
        popup.read();
        ASSERT_NE(on_display(popup), nullptr);
        EXPECT_EQ(on_display(popup)->transientParent(), on_display(store)) << "at the scale " << factor;
        ui::Window nested("Donate", ui::Size{300, 200}, {});
        nested.read();
        EXPECT_EQ(on_display(nested)->transientParent(), on_display(popup)) << "at the scale " << factor;
    }
}

TEST(WindowManager, APopupMinimisedOrBehindComesBackWhenItsWindowTakesTheFocus) {
    for (const bool minimised : {true, false}) {
        ui::Window store("Store", ui::Size{600, 400}, {});
        store.read();
        ui::Window popup("Confirm Log Out", ui::Size{300, 150}, {});
        popup.read();
        ASSERT_TRUE(QTest::qWaitForWindowActive(on_display(popup)));
        if (minimised) {
            popup.top_level()->showMinimized();
            QCoreApplication::processEvents();  // the display's own word that it is minimised
            ASSERT_TRUE(popup.top_level()->isMinimized());
        }
        // The window manager gives the focus to the window beneath, as a click on it or on its task bar
        // entry does; the popup then takes it back.
        QSignalSpy focus_moves(qGuiApp, &QGuiApplication::focusWindowChanged);
        on_display(store)->requestActivate();
        const auto focus_went_to = [&focus_moves](const QWindow* window) {
            return std::any_of(focus_moves.begin(), focus_moves.end(), [window](const QList<QVariant>& move) {
                return move.at(0).value<QWindow*>() == window;
            });
        };
        const std::string what = minimised ? "a minimised popup" : "a popup behind its window";
        ASSERT_TRUE(QTest::qWaitFor([&] { return focus_went_to(on_display(store)); })) << what;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return QGuiApplication::focusWindow() == on_display(popup) && !popup.top_level()->isMinimized();
        })) << what
            << " did not come back";
        popup.close();
        // With the popup gone, the window beneath keeps the focus it is given.
        on_display(store)->requestActivate();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == on_display(store); }));
    }
}
