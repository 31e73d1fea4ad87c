// What the framework's own files share: a window's hidden state, the dialog behind it and the building
// of its elements. Only ui/ includes this; windows use ui/window.h.
#pragma once

#include <QCloseEvent>
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/window.h"

class QLineEdit;
class QTableView;

namespace ui {

class RowsModel;
class RowsView;

// A title bar's close button asks the window (close_attempted) instead of closing it; only Window::close
// closes, by marking the window closing first. True when the event was taken as the question.
inline bool ask_to_close(Window& owner, bool closing, QCloseEvent* event) {
    if (closing) {
        return false;
    }
    event->ignore();
    owner.push_event(close_attempted);
    return true;
}

// The dialog behind every window: its close button and Escape never close it by themselves.
class WindowDialog : public QDialog {
  public:
    explicit WindowDialog(Window& owner) : owner_(owner) {}
    bool closing = false;

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (!ask_to_close(owner_, closing, event)) {
            QDialog::closeEvent(event);
        }
    }
    void reject() override {}  // unbound Escape does nothing
    void keyPressEvent(QKeyEvent* event) override {
        // Unbound Return must not press a default button, and unbound Escape must not close.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

  private:
    Window& owner_;
};

// The frame that shows a window drawn smaller than its design on a display too small for it: the dialog
// lives in a graphics scene, and the view that shows it is the top-level window.
class ScaledFrame;

struct Window::Impl {
    WindowDialog* dialog = nullptr;
    ScaledFrame* frame = nullptr;  // none at a factor of 1 or more
    // The window on the display beneath this one when it was built: this one belongs to it and is shown
    // tied to it (transient for it), so the window manager keeps it above and minimises them together.
    QPointer<QWidget> owner;

    std::map<Key, QWidget*> widgets;
    std::map<Key, std::string> backgrounds;
    std::map<Key, QByteArray> pictures;
    std::map<Key, RowsModel*> models;
    // The texts of a table given its rows as texts (set_table_rows); none for cells made on demand.
    std::map<Key, std::shared_ptr<std::vector<std::vector<std::string>>>> text_rows;
    std::map<Key, RowsView*> tables;
    std::map<Key, int> row_heights;     // set again once the window is built: joining it resets them
    std::map<Key, QWidget*> holders;    // the margin around an element, hidden with it
    std::set<const QWidget*> displays;  // display fields, whose text is shown from its start
    std::vector<QLabel*> texts;
};

// Builds the widgets of elements; rows become horizontal layouts inside vertical ones.
struct WindowAccess {
    static void add_rows(Window& window, QVBoxLayout* layout, const Layout& rows);
    static QWidget* build(Window& window, const Element& element);
    static void fit_display_width(Window& window);
    static QWidget* build_text(Window& window, Window::Impl& impl, const Element& element, const QFont& font);
    static QWidget* build_line(Window& window, Window::Impl& impl, const Element& element, const QFont& font);
    static QWidget* build_button(Window& window, Window::Impl& impl, const Element& element,
                                 const QFont& font);
    static QWidget* build_picture(Window& window, Window::Impl& impl, const Element& element,
                                  const QFont& font);
    static QWidget* build_combo(Window& window, Window::Impl& impl, const Element& element,
                                const QFont& font);
    static QWidget* build_table(Window& window, Window::Impl& impl, const Element& element,
                                const QFont& font);
    static QWidget* build_multiline(Window& window, Window::Impl& impl, const Element& element,
                                    const QFont& font);
    static QWidget* build_box(Window& window, Window::Impl& impl, const Element& element, const QFont& font);
};

std::vector<Window*>& open_windows();  // oldest first; the last takes input
void install_key_filter();
void raise_and_activate(QWidget* window);
// Once per application: a window the window manager gives the focus to while a popup above it waits
// (minimised, or lost behind it) brings that popup back in front.
void keep_popups_in_front();
// A tooltip in the font of the text it belongs to, scaled down with the windows on a small display.
void show_tooltip(const QString& text, const QFont& font, QWidget* widget, const QPoint& at);
bool is_text_cut(const QLineEdit& line);  // part of its text is out of sight
// The text of a label that wraps, with its money values kept whole on one line; and the text as it reads.
QString keep_money_whole(const QString& text);
QString without_word_joiners(QString text);
double window_shrink_factor();  // below 1 on a display smaller than the design, else 1
void wait_for_input(bool until_idle_time_up);
QColor qt_colour(const std::string& name);
int character_width(const QFont& font);  // the advance of "0"
QString display_style(const std::string& background);
QPixmap decoded_picture(const QByteArray& picture);
QTableView* table_view(const Window& window, Key key);  // throws for another element

}  // namespace ui
