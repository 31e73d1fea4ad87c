// Elements by key: their texts, colours, choices, visibility and focus.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <stdexcept>

#include "ui/window_internal.h"

namespace ui {

bool Window::has(Key key) const {
    return impl_->widgets.contains(key);
}

// Throws on an unknown key, so the methods built on it need no check of their own for a missing
// element.
QWidget* Window::widget(Key key) const {
    const auto found = impl_->widgets.find(key);
    if (found == impl_->widgets.end()) {
        throw std::out_of_range("no element with the key " + key + " in \"" + title() + "\"");
    }
    return found->second;
}

std::string Window::text_of(Key key) const {
    QWidget* element = widget(key);
    if (auto* line = qobject_cast<QLineEdit*>(element)) {
        return to_string(line->text());
    }
    if (auto* label = qobject_cast<QLabel*>(element)) {
        return to_string(without_word_joiners(label->text()));
    }
    if (auto* choice = qobject_cast<QComboBox*>(element)) {
        return to_string(choice->currentText());
    }
    if (auto* area = qobject_cast<QPlainTextEdit*>(element)) {
        return to_string(area->toPlainText());
    }
    if (auto* push = qobject_cast<QPushButton*>(element)) {
        return to_string(push->text());
    }
    throw std::invalid_argument("the element " + key + " has no text");
}

void Window::set_text(Key key, const std::string& content) {
    QWidget* element = widget(key);
    const QString text = to_qstring(content);
    if (auto* line = qobject_cast<QLineEdit*>(element)) {
        // Setting an equal text would still move the cursor to the end and drop the selection, so
        // an unchanged field is left alone.
        if (line->text() != text) {
            line->setText(text);
            if (impl_->displays.contains(line)) {
                // A new text leaves the cursor at its end, which would show the tail of a text
                // wider than the field; this shows its start.
                line->setCursorPosition(0);
            }
        }
    } else if (auto* label = qobject_cast<QLabel*>(element)) {
        if (label->wordWrap()) {
            label->setText(keep_money_whole(text));
            // The height is fixed, so a wrapped label must be measured again for the new text at
            // its present width, or extra lines would be cut off.
            label->setFixedHeight(label->heightForWidth(label->width()));
        } else {
            label->setText(text);
        }
    } else if (auto* choice = qobject_cast<QComboBox*>(element)) {
        const int index = choice->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // An empty text that is no item clears the choice through index -1; any other unknown text
        // is an error.
        if (index < 0 && !content.empty()) {
            throw std::invalid_argument("the combo " + key + " has no item \"" + content + "\"");
        }
        choice->setCurrentIndex(index);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(element)) {
        // A new text is read from its first line, wherever the previous one was scrolled to.
        area->setPlainText(text);
        area->moveCursor(QTextCursor::Start);
        area->verticalScrollBar()->setValue(0);
    } else if (auto* push = qobject_cast<QPushButton*>(element)) {
        push->setText(text);
    } else {
        throw std::invalid_argument("the element " + key + " has no text");
    }
}

void Window::set_background(Key key, const std::string& colour) {
    QWidget* element = widget(key);
    // Reading through [] adds an empty entry for a new key, so a first call with an empty colour
    // returns here and changes nothing.
    if (impl_->backgrounds[key] == colour) {
        return;
    }
    impl_->backgrounds[key] = colour;
    if (qobject_cast<QLineEdit*>(element) != nullptr) {
        element->setStyleSheet(display_style(colour));
    } else {
        QPalette palette = element->palette();
        palette.setColor(QPalette::Window, qt_colour(colour));
        element->setPalette(palette);
        // A child widget does not paint its palette's background by itself; without this the
        // colour would not show.
        element->setAutoFillBackground(true);
    }
}

std::string Window::background_of(Key key) const {
    // Called for its exception: an unknown key must not pass for an element without a colour.
    widget(key);
    const auto found = impl_->backgrounds.find(key);
    return found == impl_->backgrounds.end() ? std::string() : found->second;
}

void Window::focus(Key key) {
    QWidget* element = widget(key);
    element->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(element)) {
        line->deselect();
    }
}

void Window::highlight_text(Key key) {
    QWidget* element = widget(key);
    element->setFocus(Qt::OtherFocusReason);
    if (auto* choice = qobject_cast<QComboBox*>(element)) {
        // The combo must be editable, as only such a combo has a line edit.
        choice->lineEdit()->selectAll();
    } else if (auto* line = qobject_cast<QLineEdit*>(element)) {
        line->selectAll();
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(element)) {
        area->selectAll();
    } else {
        throw std::invalid_argument("the element " + key + " has no text to highlight");
    }
}

void Window::set_items(Key key, const std::vector<std::string>& items) {
    auto* choice = qobject_cast<QComboBox*>(widget(key));
    if (choice == nullptr) {
        throw std::invalid_argument("the element " + key + " is not a combo");
    }
    const QString current = choice->currentText();
    // Clearing and refilling change the current index several times; blocked signals keep
    // listeners from seeing these passing states or the final one.
    const QSignalBlocker quiet(choice);
    choice->clear();
    for (const std::string& item : items) {
        choice->addItem(to_qstring(item));
        choice->setItemData(choice->count() - 1, QVariant::fromValue(Qt::Alignment(Qt::AlignCenter)),
                            Qt::TextAlignmentRole);
    }
    const int kept = choice->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // With "B" chosen, the items A, B give index 1 and A, C fall back to 0; an empty list gives
    // -1, no choice.
    choice->setCurrentIndex(kept >= 0 ? kept : (items.empty() ? -1 : 0));
}

std::vector<std::string> Window::items_of(Key key) const {
    auto* choice = qobject_cast<QComboBox*>(widget(key));
    if (choice == nullptr) {
        throw std::invalid_argument("the element " + key + " is not a combo");
    }
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(choice->count()));
    for (int index = 0; index < choice->count(); ++index) {
        items.push_back(to_string(choice->itemText(index)));
    }
    return items;
}

void Window::set_visible(Key key, bool visible) {
    QWidget* element = widget(key);
    // An element with a holder is shown and hidden through it, so what shares the holder goes
    // along.
    const auto holder = impl_->holders.find(key);
    (holder != impl_->holders.end() ? holder->second : element)->setVisible(visible);
}

bool Window::is_visible(Key key) const {
    QWidget* element = widget(key);
    const auto holder = impl_->holders.find(key);
    // Asks whether the element would show once the dialog does, so the answer holds before the
    // first read too.
    return (holder != impl_->holders.end() ? holder->second : element)->isVisibleTo(impl_->dialog);
}

Key Window::focused_key() const {
    const QWidget* focused = impl_->dialog->focusWidget();
    for (const auto& [key, element] : impl_->widgets) {
        // The focus can sit on a widget inside the element, so ancestors count as well; with no
        // focus the result is an empty key.
        if (focused != nullptr && (focused == element || element->isAncestorOf(focused))) {
            return key;
        }
    }
    return {};
}

// Elements of other kinds are left alone without an error, unlike in highlight_text, though an
// unknown key still throws.
void Window::clear_highlight(Key key) {
    if (auto* choice = qobject_cast<QComboBox*>(widget(key))) {
        choice->lineEdit()->deselect();
    } else if (auto* line = qobject_cast<QLineEdit*>(widget(key))) {
        line->deselect();
    }
}

std::vector<std::string> Window::all_texts() const {
    std::vector<std::string> result;
    for (const QLabel* label : impl_->texts) {
        result.push_back(to_string(without_word_joiners(label->text())));
    }
    return result;
}

}  // namespace ui
