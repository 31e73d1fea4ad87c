// Rows of elements become widgets in horizontal layouts inside vertical ones.
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/window_internal.h"

namespace ui {

// Serves build_box for the rows inside a box, and build leads back to build_box for a nested one.
// Elements keep their order in the row, and an empty row still adds a line.
void WindowAccess::add_rows(Window& window, QVBoxLayout* layout, const Layout& rows) {
    for (const ElementRow& row : rows) {
        auto* line = new QHBoxLayout;
        layout->addLayout(line);  // owned at once, so that an element that fails to build leaks nothing
        line->setSpacing(0);
        line->setContentsMargins(0, 0, 0, 0);
        // A row without stretching space starts at the left edge, its elements at their own widths.
        // A filling element takes the room that stretching space would.
        const bool stretches = std::any_of(row.begin(), row.end(), [](const Element& element) {
            return element.kind == Kind::stretch || element.fill;
        });
        for (const Element& element : row) {
            // Gaps and stretches become layout items here and never reach build, which would give
            // a null widget for them.
            if (element.kind == Kind::gap) {
                line->addSpacerItem(new QSpacerItem(element.size.width, element.size.height,
                                                    QSizePolicy::Fixed, QSizePolicy::Fixed));
            } else if (element.kind == Kind::stretch) {
                line->addStretch(1);
            } else if (element.fill) {
                // Stretch factor 1 with no alignment lets the widget take its whole cell; two
                // filling elements in a row compete for the spare width on equal terms.
                line->addWidget(build(window, element), 1);
            } else {
                // Factor 0 leaves spare width to others, and the alignment centres the widget
                // vertically in a taller row.
                line->addWidget(build(window, element), 0, Qt::AlignVCenter);
            }
        }
        if (!stretches) {
            line->addStretch(1);
        }
    }
}

// Makes the widget for one element and records it under its key. The result is what belongs in the
// layout, which with a margin is a holder around the widget.
QWidget* WindowAccess::build(Window& window, const Element& element) {
    Window::Impl& impl = *window.impl_;
    const QFont font = qt_font(element.font);
    QWidget* widget = nullptr;
    switch (element.kind) {
        case Kind::text:
            widget = build_text(window, impl, element, font);
            break;
        case Kind::input:
        case Kind::display:
            widget = build_line(window, impl, element, font);
            break;
        case Kind::button:
            widget = build_button(window, impl, element, font);
            break;
        case Kind::image:
        case Kind::info_marker:
            widget = build_picture(window, impl, element, font);
            break;
        case Kind::combo:
            widget = build_combo(window, impl, element, font);
            break;
        case Kind::table:
            widget = build_table(window, impl, element, font);
            break;
        case Kind::multiline:
            widget = build_multiline(window, impl, element, font);
            break;
        case Kind::box:
            widget = build_box(window, impl, element, font);
            break;
        case Kind::gap:
        case Kind::stretch:
            break;
    }
    if (!element.key.empty()) {
        // The key maps to the widget itself, even when a holder is returned. A later element with
        // the same key replaces the entry.
        impl.widgets[element.key] = widget;
    }
    // The margin goes on all four sides: a widget fixed at 100 by 20 with margin 5 needs a holder
    // of 110 by 30.
    if (element.margin > 0) {
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(element.margin, element.margin, element.margin, element.margin);
        line->addWidget(widget);
        if (!element.key.empty()) {
            // Kept apart from the widget's entry, so that the surrounding space can be reached by
            // the same key.
            impl.holders[element.key] = holder;
        }
        return holder;
    }
    return widget;
}

}  // namespace ui
