// The building of a box: its rows centred inside, a caption above them, a frame and a background.
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/window_internal.h"

namespace ui {

// Rows go through add_rows, which calls build for each widget, so boxes can nest to any depth. The
// returned frame has no parent yet; the caller's layout takes it over.
QWidget* WindowAccess::build_box(Window& window, Window::Impl& impl, const Element& element,
                                 const QFont& font) {
    auto* frame = new QFrame;
    if (element.frame != Frame::none) {
        frame->setFrameStyle(QFrame::Panel |
                             (element.frame == Frame::raised ? QFrame::Raised : QFrame::Sunken));
        frame->setLineWidth(1);
    }
    if (!element.background.empty()) {
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, qt_colour(element.background));
        frame->setPalette(palette);
        // Without this a plain child frame would not paint its palette's window colour.
        frame->setAutoFillBackground(true);
    }
    // The width alone decides: once it is positive, the height is fixed too, whatever its value.
    if (element.size.width > 0) {
        frame->setFixedSize(element.size.width, element.size.height);
    }
    auto* column = new QVBoxLayout(frame);
    column->setSpacing(0);
    column->setContentsMargins(element.padding, element.padding, element.padding, element.padding);
    if (!element.caption.empty()) {
        auto* caption = new QLabel(to_qstring(element.caption));
        caption->setTextFormat(Qt::PlainText);
        caption->setFont(font);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        column->addWidget(caption);
        impl.texts.push_back(caption);
    }
    // This stretch and the equal one after the rows share the spare height, which centres the rows
    // while the caption stays at the top.
    column->addStretch(1);
    Layout rows;
    for (const ElementRow& row : element.children) {
        // A row with a filling child already uses the full width, so centring is only for the
        // others.
        const bool fills =
            std::any_of(row.begin(), row.end(), [](const Element& child) { return child.fill; });
        rows.push_back(fills ? row : centred(row));
    }
    add_rows(window, column, rows);
    column->addStretch(1);
    // A field sized in characters never reaches past the box that holds it.
    if (element.size.width > 0) {
        // A width of 300 with padding 10 and a 1-pixel frame leaves 300 - 20 - 2 = 278.
        const int inner = element.size.width - 2 * element.padding - 2 * frame->frameWidth();
        for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->minimumWidth() > inner) {
                child->setFixedWidth(inner);
            }
        }
    }
    return frame;
}

}  // namespace ui
