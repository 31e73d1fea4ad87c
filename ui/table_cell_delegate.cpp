#include "ui/table_cell_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace ui {

void FullWidthCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const QString text = cell.text;

    // First the cell as the style draws it (background, selection, focus), without its text.
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    // Then the text alone, laid out in a rectangle wider by the style's text margin on each side, so that
    // its text rectangle is the whole cell, and by a quarter of a character more on each side: the column's
    // width counts whole pixels per character, and on a scaled display the font's real advance may be a
    // fraction larger, so N characters overrun the cell by a pixel or two (blank side bearings), while
    // N + 1 still do not fit and are cut. A centred text that fits sits where the style would put it.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1 +
                       cell.fontMetrics.horizontalAdvance(QLatin1Char('0')) / 4;
    QStyleOptionViewItem text_only = cell;
    text_only.text = text;
    text_only.rect = option.rect.adjusted(-margin, 0, margin, 0);
    text_only.state &= ~QStyle::State_HasFocus;
    text_only.backgroundBrush = Qt::NoBrush;
    text_only.palette.setBrush(QPalette::Highlight, Qt::transparent);
    painter->save();
    painter->setClipRect(option.rect, Qt::IntersectClip);
    style->drawControl(QStyle::CE_ItemViewItem, &text_only, painter, widget);
    painter->restore();
}

}  // namespace ui
