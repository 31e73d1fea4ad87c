// The building of a table: fixed column widths in characters, a fixed number of visible rows.
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>

#include "ui/table_cell_delegate.h"
#include "ui/table_model.h"
#include "ui/window_internal.h"

namespace ui {

QWidget* WindowAccess::build_table(Window& window, Window::Impl& impl, const Element& element,
                                   const QFont& font) {
    auto* view = new RowsView;
    QStringList headings;
    for (const std::string& heading_text : element.items) {
        headings << to_qstring(heading_text);
    }
    auto* model = new RowsModel(headings, view);
    view->setModel(model);
    view->setItemDelegate(new FullWidthCellDelegate(view));
    view->setFont(font);
    view->horizontalHeader()->setFont(font);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(element.multiple_selection ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    // The stripes come from the palette: a style sheet would put the table, its header and its scroll bar
    // under the slower style-sheet style, for the same pixels.
    QPalette palette = view->palette();
    palette.setColor(QPalette::AlternateBase, QColor(colour_stripe));
    view->setPalette(palette);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setSectionsClickable(false);
    const int advance = character_width(font);
    int width = 0;
    for (std::size_t column = 0; column < element.column_widths.size(); ++column) {
        const int column_width = element.column_widths[column] * advance;
        view->setColumnWidth(static_cast<int>(column), column_width);
        width += column_width;
    }
    const int header_height = view->horizontalHeader()->sizeHint().height();
    const int frame = 2 * view->frameWidth();
    // A table given its height shares it among its visible rows; otherwise each row is as high as
    // its font's line plus the padding.
    const int row_height = element.size.height > 0 && element.height_lines > 0
                               ? (element.size.height - header_height - frame) / element.height_lines
                               : QFontMetrics(font).height() + element.row_padding;
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The style's least row height would overrule a shorter row shared out of a given height.
    view->verticalHeader()->setMinimumSectionSize(
        std::min(row_height, view->verticalHeader()->minimumSectionSize()));
    view->verticalHeader()->setDefaultSectionSize(row_height);
    impl.row_heights[element.key] = row_height;
    view->setFixedSize(width + view->verticalScrollBar()->sizeHint().width() + frame,
                       header_height + element.height_lines * row_height + frame);
    const Key key = element.key;
    impl.models[key] = model;
    impl.tables[key] = view;
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [&window, key, view] {
                         view->highlight_changed = true;
                         window.push_event(key);
                     });
    view->on_unchanged_click = [&window, key] { window.push_event(key); };
    return view;
}

}  // namespace ui
