#include "ui/table_cell_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "ui/window_internal.h"

namespace ui {

namespace {

// How far the text may reach past each side of its cell: the style's text margin, and a quarter of a
// character more. The column's width counts whole pixels per character, and on a scaled display the
// font's real advance may be a fraction larger, so N characters overrun the cell by a pixel or two (blank
// side bearings), while N + 1 still do not fit and are cut.
int text_overhang(const QStyleOptionViewItem& cell, const QStyle* style, const QWidget* widget) {
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1 +
           cell.fontMetrics.horizontalAdvance(QLatin1Char('0')) / 4;
}

QStyle* style_of(const QStyleOptionViewItem& cell) {
    return cell.widget != nullptr ? cell.widget->style() : QApplication::style();
}

}  // namespace

bool FullWidthCellDelegate::is_cut(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QStyle* style = style_of(cell);
    // The text is laid out over the cell and its overhang, less the style's text margin on each side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
    const int room = option.rect.width() + 2 * (text_overhang(cell, style, cell.widget) - margin);
    return QFontMetricsF(cell.font).horizontalAdvance(cell.text) > room;
}

void FullWidthCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = style_of(cell);
    const QString text = cell.text;

    // First the cell as the style draws it (background, selection, focus), without its text.
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    // Then the text alone, laid out in a rectangle wider by the overhang on each side, so that its text
    // rectangle is the whole cell. A centred text that fits sits where the style would put it.
    const int margin = text_overhang(cell, style, widget);
    QStyleOptionViewItem text_only = cell;
    text_only.text = text;
    text_only.rect = option.rect.adjusted(-margin, 0, margin, 0);
    text_only.state &= ~QStyle::State_HasFocus;
    text_only.backgroundBrush = Qt::NoBrush;
    text_only.palette.setBrush(QPalette::Highlight, Qt::transparent);
    // Black on the stripe's dark blue is hard to read; white on it is easy.
    if (text_only.features.testFlag(QStyleOptionViewItem::Alternate)) {
        text_only.palette.setColor(QPalette::Text, Qt::white);
    }
    painter->save();
    painter->setClipRect(option.rect, Qt::IntersectClip);
    style->drawControl(QStyle::CE_ItemViewItem, &text_only, painter, widget);
    painter->restore();
}

// A cell too narrow for its text shows the whole text in a tooltip, in the table's font; one whose text
// fits shows none.
bool FullWidthCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                      const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event == nullptr || event->type() != QEvent::ToolTip) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    if (index.isValid() && is_cut(option, index)) {
        show_tooltip(index.data(Qt::DisplayRole).toString(), option.font, view, event->globalPos());
    } else {
        QToolTip::hideText();
    }
    return true;
}

}  // namespace ui
