// How a table cell is drawn: its text may use the whole width of the cell.
#pragma once

#include <QStyledItemDelegate>

namespace ui {

// Draws the cells as the style does, except that the text takes the whole cell instead of the cell less the
// style's text margins, so that a column N characters wide shows N characters of its font; the text of
// every second (striped) row is white. A cell whose text is cut shows it whole in a tooltip.
class FullWidthCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The cell's text is wider than it can show.
    bool is_cut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

}  // namespace ui
