// Window-wide key bindings.
#include <QApplication>
#include <QKeyEvent>

#include "ui/idle.h"
#include "ui/window_internal.h"

namespace ui {

namespace {

bool is_input(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            return true;
        default:
            return false;
    }
}

// Window-wide key bindings: a bound key raises its event even while a field has the focus. Filtering at
// the application level sees the key before the field (and before Tab moves the focus). Every key and
// mouse event it sees also starts the idle time again.
class KeyBindingFilter : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (is_input(event->type())) {
            note_input();
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
            return false;
        }
        Window* window = top_window();
        auto* widget = qobject_cast<QWidget*>(watched);
        if (window == nullptr || widget == nullptr || widget->window() != window->dialog()) {
            return false;
        }
        auto* key_event = static_cast<QKeyEvent*>(event);
        const int modifiers =
            static_cast<int>(key_event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier));
        // The keypad's Enter acts as Return: a counter's keyboard or scanner may send either.
        const int key =
            key_event->key() == Qt::Key_Enter ? static_cast<int>(Qt::Key_Return) : key_event->key();
        const auto found = window->bindings().find({key, modifiers});
        if (found == window->bindings().end()) {
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();  // the key comes as a KeyPress, which the field must not take
            return true;
        }
        window->push_event(found->second);
        return true;
    }
};

}  // namespace

void install_key_filter() {
    static KeyBindingFilter* filter = nullptr;
    if (filter == nullptr) {
        filter = new KeyBindingFilter;  // lives as long as the application
        QApplication::instance()->installEventFilter(filter);
    }
}

}  // namespace ui
