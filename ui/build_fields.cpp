// The building of texts, inputs and displays, buttons, pictures, drop-downs and multi-line texts.
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ui/window_internal.h"

namespace ui {

QColor qt_colour(const std::string& name) {
    if (name == colour_grey28) {
        return QColor(71, 71, 71);
    }
    return QColor(QString::fromStdString(name));
}

int character_width(const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
}

QString display_style(const std::string& background) {
    return QStringLiteral("QLineEdit { background-color: %1; color: white; selection-color: black; }")
        .arg(qt_colour(background).name());
}

namespace {

const QString masked_style = QStringLiteral("QLineEdit { lineedit-password-character: 9679; }");

// Shows an info marker's tooltip the moment the pointer rests on it, in the font of the label beside it.
class InstantTooltip : public QObject {
  public:
    InstantTooltip(QObject* parent, const QFont& font) : QObject(parent), font_(font) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Enter || event->type() == QEvent::ToolTip) {
            auto* widget = static_cast<QWidget*>(watched);
            show_tooltip(widget->toolTip(), font_, widget, QCursor::pos());
            return event->type() == QEvent::ToolTip;
        }
        return false;
    }

  private:
    QFont font_;
};

// A display too narrow for its text (a long item name, a refund's description) shows the whole text in a
// tooltip; one whose text fits shows none. Whether it fits is judged when the pointer rests on it, so it
// follows every change of the text.
class CutTextTooltip : public QObject {
  public:
    explicit CutTextTooltip(QLineEdit* line) : QObject(line), line_(line) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) {
            return false;
        }
        if (is_text_cut(*line_)) {
            show_tooltip(line_->text(), line_->font(), line_, static_cast<QHelpEvent*>(event)->globalPos());
        } else {
            QToolTip::hideText();
        }
        return true;
    }

  private:
    QLineEdit* line_;
};

}  // namespace

// What QLineEdit::paintEvent gives its text: the style's contents rectangle less the text margins and the
// line edit's own 2 pixels on either side; a text wider than that is scrolled, so part of it is hidden.
bool is_text_cut(const QLineEdit& line) {
    QStyleOptionFrame panel;
    panel.initFrom(&line);
    panel.rect = line.rect();
    panel.lineWidth =
        line.hasFrame() ? line.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &line) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    const QRect contents = line.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, &line)
                               .marginsRemoved(line.textMargins());
    constexpr int line_edit_margin = 2;
    const double room = contents.width() - 2 * line_edit_margin;
    return std::ceil(QFontMetricsF(line.font()).horizontalAdvance(line.text())) + 1 > room;
}

namespace {

// A read-only drop-down opens its list when its (centred, read-only) text is clicked. It opens when the
// button comes up: a list opened on the press would take that release as a click outside it and close.
class ComboOpener : public QObject {
  public:
    explicit ComboOpener(QComboBox* combo) : QObject(combo), combo_(combo) {}
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return true;
            case QEvent::MouseButtonRelease:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                    combo_->showPopup();
                }
                return true;
            default:
                return false;
        }
    }

  private:
    QComboBox* combo_;
};

}  // namespace

QWidget* WindowAccess::build_text(Window& /*window*/, Window::Impl& impl, const Element& element,
                                  const QFont& font) {
    auto* label = new QLabel(to_qstring(element.text));
    label->setTextFormat(Qt::PlainText);  // names people typed are shown as typed, never as markup
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (element.size.width > 0) {  // a column of labels, their fields lined up beside them
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFixedWidth(element.size.width);
    }
    impl.texts.push_back(label);
    return label;
}

QWidget* WindowAccess::build_line(Window& window, Window::Impl& impl, const Element& element,
                                  const QFont& font) {
    auto* line = new QLineEdit(to_qstring(element.text));
    line->setFont(font);
    line->setAlignment(Qt::AlignCenter);
    if (element.width_characters > 0) {
        line->setFixedWidth(element.width_characters * character_width(font) + 12);
    }
    QString style;
    if (element.masked) {
        line->setEchoMode(QLineEdit::Password);
        style = masked_style;
    }
    if (element.kind == Kind::display) {
        style = display_style(element.background);
        impl.backgrounds[element.key] = element.background;
        impl.displays.insert(line);
        line->setCursorPosition(0);
        // A click leaves the focus where it was (the window's main input), so the next keys a
        // scanner or a typist sends are not typed into the display, unless the display is to take them.
        line->setFocusPolicy(element.click_focus ? Qt::StrongFocus : Qt::TabFocus);
        line->installEventFilter(new CutTextTooltip(line));
    }
    line->setStyleSheet(style);
    if (element.events && !element.key.empty()) {
        const Key key = element.key;
        QObject::connect(line, &QLineEdit::textEdited, line, [&window, key] { window.push_event(key); });
    }
    return line;
}

QWidget* WindowAccess::build_button(Window& window, Window::Impl& /*impl*/, const Element& element,
                                    const QFont& font) {
    auto* push = new QPushButton(to_qstring(element.text));
    push->setFont(font);
    push->setAutoDefault(false);
    push->setDefault(false);
    if (element.fill) {
        push->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else if (element.width_characters > 0) {
        push->setFixedWidth(element.width_characters * character_width(font) + 16);
    }
    const Key key = element.key;
    QObject::connect(push, &QPushButton::clicked, push, [&window, key] { window.push_event(key); });
    return push;
}

QWidget* WindowAccess::build_picture(Window& /*window*/, Window::Impl& impl, const Element& element,
                                     const QFont& font) {
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    const QPixmap picture = decoded_picture(element.picture);
    label->setPixmap(picture);
    const QSizeF natural = picture.deviceIndependentSize();
    const Size size =
        element.size.width > 0 ? element.size : Size{qRound(natural.width()), qRound(natural.height())};
    if (element.kind == Kind::info_marker) {
        label->setContentsMargins(5, 0, 5, 0);
        label->setFixedSize(size.width + 10, size.height);
        label->setToolTip(to_qstring(element.text));
        label->installEventFilter(new InstantTooltip(label, font));
    } else {
        label->setFixedSize(size.width, size.height);
    }
    if (!element.key.empty()) {
        impl.pictures[element.key] = element.picture;
    }
    return label;
}

QWidget* WindowAccess::build_combo(Window& window, Window::Impl& /*impl*/, const Element& element,
                                   const QFont& font) {
    auto* choice = new QComboBox;
    choice->setFont(font);
    choice->setEditable(true);  // editable only so that the text can be centred; the user cannot type
    choice->lineEdit()->setReadOnly(true);
    choice->lineEdit()->setAlignment(Qt::AlignCenter);
    choice->lineEdit()->installEventFilter(new ComboOpener(choice));
    for (const std::string& item : element.items) {
        choice->addItem(to_qstring(item));
        choice->setItemData(choice->count() - 1, QVariant::fromValue(Qt::Alignment(Qt::AlignCenter)),
                            Qt::TextAlignmentRole);
    }
    const int initial = choice->findText(to_qstring(element.text));
    if (!element.text.empty() && initial < 0) {
        throw std::invalid_argument("the combo " + element.key + " has no item \"" + element.text + "\"");
    }
    choice->setCurrentIndex(std::max(0, initial));
    if (element.width_characters > 0) {
        choice->setFixedWidth(element.width_characters * character_width(font) + 40);
    }
    const Key key = element.key;
    QObject::connect(choice, &QComboBox::activated, choice, [&window, key] { window.push_event(key); });
    return choice;
}

QWidget* WindowAccess::build_multiline(Window& /*window*/, Window::Impl& /*impl*/, const Element& element,
                                       const QFont& font) {
    auto* area = new QPlainTextEdit(to_qstring(element.text));
    area->setFont(font);
    area->setReadOnly(true);
    area->setLineWrapMode(QPlainTextEdit::NoWrap);
    area->setStyleSheet(
        QStringLiteral("QPlainTextEdit { color: %1; }").arg(QColor(to_qstring(element.foreground)).name()));
    // Fractional metrics: whole pixels understate both a monospaced line and a laid-out line's
    // height at these sizes, which would cut a full line's last characters and the last line.
    const QFontMetricsF metrics(font);
    const double margins = 2 * area->frameWidth() + 2 * area->document()->documentMargin();
    const double width =
        metrics.horizontalAdvance(QString(element.width_characters, QLatin1Char('0'))) + area->cursorWidth();
    // The text area counts its last line as whole only with a pixel to spare below it.
    const double height = element.height_lines * std::ceil(metrics.lineSpacing()) + 1;
    area->setFixedSize(
        static_cast<int>(std::ceil(width + margins)) + area->verticalScrollBar()->sizeHint().width(),
        static_cast<int>(std::ceil(height + margins)));
    return area;
}

}  // namespace ui
