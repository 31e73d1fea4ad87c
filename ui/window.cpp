// A window's life: built, shown by its first read, read in its two-phase loop, closed.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/idle.h"
#include "ui/table_model.h"
#include "ui/window_internal.h"

namespace ui {

namespace {

WaitHook current_wait_hook = nullptr;

// The frame the window manager put around the last window it showed: a window's own frame is known only
// once it is on the display, and the next window is framed alike, so it is placed by this one until then.
QMargins last_frame_margins;

QMargins frame_margins(const QWidget* shown) {
    if (const QWindow* handle = shown->windowHandle(); handle != nullptr && handle->isExposed()) {
        if (const QMargins margins = handle->frameMargins(); !margins.isNull()) {
            last_frame_margins = margins;
        }
    }
    return last_frame_margins;
}

// The window manager frames a new window before it shows it; until then the toolkit takes the place asked
// for as the inner area's, so a window placed at once would sit a title bar lower or higher by chance.
// Keys and clicks wait meanwhile: the window's keys are bound only in its first pass, which comes next.
void wait_until_shown(QWidget* shown) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        return;
    }
    const QDeadlineTimer deadline(1000);
    while (shown->windowHandle() != nullptr && !shown->windowHandle()->isExposed() &&
           !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents,
                                        20);
    }
}

}  // namespace

// On a display smaller than the design the toolkit cannot scale below 1 (its painter takes no pixel ratio
// under 1), so each window is drawn into a graphics scene and shown through a view that scales it down
// uniformly: layout, texts and pictures keep their proportions. The view is the top-level window; its
// close button acts as the dialog's.
class ScaledFrame : public QGraphicsView {
  public:
    ScaledFrame(WindowDialog* dialog, double factor, Window& owner)
        : owner_(owner), dialog_(dialog), factor_(factor) {
        setScene(new QGraphicsScene(this));
        proxy_ = scene()->addWidget(dialog);
        proxy_->setPos(0, 0);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setTransformationAnchor(QGraphicsView::NoAnchor);
        scale(factor, factor);
        setWindowModality(Qt::ApplicationModal);
        setWindowFlag(Qt::Dialog);
    }
    void fit(QSize design) {
        scene()->setSceneRect(0, 0, design.width(), design.height());
        setFixedSize(static_cast<int>(std::ceil(design.width() * factor_)),
                     static_cast<int>(std::ceil(design.height() * factor_)));
    }
    double factor() const { return factor_; }

  protected:
    // Keys reach the dialog's fields only through the scene's focus, which the frame gives it again each
    // time it becomes the active window (shown, or uncovered when a popup closes).
    bool event(QEvent* event) override {
        const bool handled = QGraphicsView::event(event);
        if (event->type() == QEvent::WindowActivate) {
            scene()->setActiveWindow(proxy_);
            proxy_->setFocus(Qt::ActiveWindowFocusReason);
        }
        return handled;
    }
    void closeEvent(QCloseEvent* event) override {
        if (!ask_to_close(owner_, dialog_->closing, event)) {
            QGraphicsView::closeEvent(event);
        }
    }

  private:
    Window& owner_;
    WindowDialog* dialog_;  // owned by the scene, through its proxy
    QGraphicsProxyWidget* proxy_ = nullptr;
    double factor_;
};

// Read at every use, so that a test can set it; choose_display_scale sets it before the first window.
double window_shrink_factor() {
    const char* text = std::getenv("TUCKBOOK_WINDOW_SCALE");
    if (text == nullptr) {
        return 1;
    }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end != text && value >= 0.25 && value < 1 ? value : 1;
}

std::vector<Window*>& open_windows() {
    static std::vector<Window*> windows;
    return windows;
}

// The offscreen platform cannot raise windows and says so on every call.
void raise_and_activate(QWidget* window) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        window->raise();
    }
    window->activateWindow();
}

// A window sized by its content never grows wider than the display: its widest texts wrap until it fits
// with room for the frame, so a long item name cannot push a popup's buttons off the screen.
void WindowAccess::fit_display_width(Window& window) {
    QDialog* dialog = window.impl_->dialog;
    const int limit = get_display_dimensions().width - 16;
    std::vector<QLabel*> texts = window.impl_->texts;
    std::sort(texts.begin(), texts.end(), [](const QLabel* left, const QLabel* right) {
        return left->sizeHint().width() > right->sizeHint().width();
    });
    for (QLabel* text : texts) {
        const int excess = dialog->sizeHint().width() - limit;
        if (excess <= 0) {
            return;
        }
        const int width = text->sizeHint().width() - excess;
        if (width < 200) {
            continue;  // a short text is not squeezed into a column
        }
        text->setWordWrap(true);
        text->setText(keep_money_whole(text->text()));
        text->setFixedWidth(width);
        text->setFixedHeight(text->heightForWidth(width));
        dialog->layout()->invalidate();
        dialog->adjustSize();
    }
}

Window::Window(const std::string& title, std::optional<Size> size, const Layout& layout)
    : impl_(std::make_unique<Impl>()) {
    install_key_filter();
    impl_->dialog = new WindowDialog(*this);
    QDialog* dialog = impl_->dialog;
    dialog->setWindowTitle(to_qstring(title));
    dialog->setWindowIcon(QIcon(decoded_picture(picture_data("icon_tuckbook"))));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* column = new QVBoxLayout(dialog);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    WindowAccess::add_rows(*this, column, layout);
    for (const auto& [key, row_height] : impl_->row_heights) {
        impl_->tables.at(key)->verticalHeader()->setDefaultSectionSize(row_height);
    }
    column->addStretch(1);
    if (size) {
        dialog->setFixedSize(size->width, size->height);
    } else {
        column->setSizeConstraint(QLayout::SetFixedSize);
        dialog->adjustSize();
        WindowAccess::fit_display_width(*this);
    }
    if (const double factor = window_shrink_factor(); factor < 1) {
        impl_->frame = new ScaledFrame(impl_->dialog, factor, *this);
        impl_->frame->setWindowTitle(dialog->windowTitle());
        impl_->frame->setWindowIcon(dialog->windowIcon());
    }
    keep_popups_in_front();
    if (!open_windows().empty()) {
        impl_->owner = open_windows().back()->top_level();
    }
    open_windows().push_back(this);
}

Window::~Window() {
    close();
    if (impl_->frame != nullptr) {
        delete impl_->frame;  // the scene deletes the dialog with its proxy
    } else {
        delete impl_->dialog;
    }
}

QDialog* Window::dialog() const {
    return impl_->dialog;
}

void Window::push_event(Event event) {
    if (!closed_) {
        events_.push_back(event);
    }
}

void Window::bind(Qt::Key key, Event event) {
    bindings_[{static_cast<int>(key), 0}] = event;
}

Event Window::read_without_waiting() {
    QCoreApplication::processEvents();
    if (events_.empty()) {
        return no_event;
    }
    Event event = events_.front();
    events_.pop_front();
    return event;
}

Event Window::read() {
    if (!shown_) {
        shown_ = true;
        QWidget* shown = top_level();
        if (impl_->frame != nullptr) {
            impl_->dialog->show();  // inside the frame's scene
            impl_->frame->fit(impl_->dialog->size());
        }
        // Placed and tied to the window it belongs to before it is mapped, so that it appears where the
        // first pass centres it and the window manager keeps it with its owner from the start.
        move_window_center(*this);
        if (impl_->owner != nullptr && impl_->owner->windowHandle() != nullptr) {
            shown->winId();
            shown->windowHandle()->setTransientParent(impl_->owner->windowHandle());
        }
        shown->show();
        raise_and_activate(shown);
        wait_until_shown(shown);
        // Keys and clicks that came meanwhile wait for the first pass, which binds the window's keys.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return no_event;  // the first read never hands out an event: the first pass comes first
    }
    if (!waiting_) {
        return read_without_waiting();
    }
    for (;;) {
        QCoreApplication::processEvents();
        if (!events_.empty()) {
            Event event = events_.front();
            events_.pop_front();
            return event;
        }
        if (times_out_ && is_idle_time_up()) {
            return idle_timeout;
        }
        if (current_wait_hook != nullptr) {
            current_wait_hook(*this);
        } else {
            wait_for_input(times_out_);
        }
    }
}

// Sleeps until the toolkit has events, or until the idle limit in force passes when the window times out.
void wait_for_input(bool until_idle_time_up) {
    const IdleTime left = until_idle_time_up ? idle_time_left() : std::nullopt;
    if (!left) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return;
    }
    // Woken at least once a minute, so a limit of days needs no timer of that length.
    const double milliseconds = std::clamp(left->count() * 1000.0, 1.0, 60000.0);
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(static_cast<int>(std::ceil(milliseconds)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Window::close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    events_.clear();
    impl_->dialog->closing = true;
    if (impl_->frame != nullptr) {
        impl_->frame->hide();
    }
    impl_->dialog->hide();
    auto& windows = open_windows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    // The offscreen and some real platforms do not give the window beneath its activation back.
    if (!windows.empty() && windows.back()->shown_) {
        raise_and_activate(windows.back()->top_level());
    }
}

std::string Window::title() const {
    return to_string(impl_->dialog->windowTitle());
}

Size Window::size() const {
    const QSize size = impl_->dialog->size();
    return {size.width(), size.height()};
}

// The frame's top-left corner goes there, as near as keeps the whole frame on the display: a frame larger
// than the display keeps its title bar on it, from the top-left corner.
void Window::move_to(int x, int y) {
    QWidget* shown = top_level();
    const double factor = impl_->frame != nullptr ? impl_->frame->factor() : 1;
    const Size design = size();
    const QMargins margins = frame_margins(shown);
    const int width = static_cast<int>(std::ceil(design.width * factor)) + margins.left() + margins.right();
    const int height = static_cast<int>(std::ceil(design.height * factor)) + margins.top() + margins.bottom();
    const DisplayDimensions display = get_display_dimensions();
    const int right = static_cast<int>(std::floor(display.width * factor)) - width;
    const int bottom = static_cast<int>(std::floor(display.height * factor)) - height;
    const int left = std::clamp(static_cast<int>(std::lround(x * factor)), 0, std::max(0, right));
    const int top = std::clamp(static_cast<int>(std::lround(y * factor)), 0, std::max(0, bottom));
    shown->move(left, top);  // a window's position is its frame's
}

QWidget* Window::top_level() const {
    return impl_->frame != nullptr ? static_cast<QWidget*>(impl_->frame) : impl_->dialog;
}

Window* top_window() {
    const auto& windows = open_windows();
    return windows.empty() ? nullptr : windows.back();
}

void set_wait_hook(WaitHook hook) {
    current_wait_hook = hook;
}
WaitHook wait_hook() {
    return current_wait_hook;
}

}  // namespace ui
