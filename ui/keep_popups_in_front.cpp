// A popup waits for its answer while the windows beneath take no input. Minimised, or lost behind the
// window it belongs to, it would leave the program looking frozen: keys and clicks ignored until someone
// finds the popup through the window manager. So when the window manager gives the focus to a window
// beneath, the popup that waits comes back in front of it and takes the focus.
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "ui/window_internal.h"

namespace ui {

namespace {

bool is_open_window(const QWindow* focused) {
    const auto& windows = open_windows();
    return std::any_of(windows.begin(), windows.end(), [focused](const Window* window) {
        return window->top_level()->windowHandle() == focused;
    });
}

// The widget's own state is what the toolkit maps the window by, so the widget is restored, not its window.
void bring_back(QWindow* waiting) {
    const QWidgetList widgets = QApplication::topLevelWidgets();
    const auto found = std::find_if(widgets.begin(), widgets.end(), [waiting](const QWidget* widget) {
        return widget->windowHandle() == waiting;
    });
    if (found == widgets.end()) {
        return;
    }
    QWidget* widget = *found;
    if (widget->isMinimized()) {
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
    }
    widget->show();
    raise_and_activate(widget);
}

}  // namespace

void keep_popups_in_front() {
    static QPointer<QObject> watcher;
    if (watcher != nullptr) {
        return;
    }
    watcher = new QObject(QCoreApplication::instance());
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, watcher, [](QWindow* focused) {
        if (focused == nullptr || !is_open_window(focused)) {
            return;
        }
        // Every window is modal: the newest one shown (a popup, or a file dialog) is the one that waits.
        QWindow* waiting = QGuiApplication::modalWindow();
        if (waiting != nullptr && waiting != focused && waiting->isVisible()) {
            bring_back(waiting);
        }
    });
}

}  // namespace ui
