// The shape of a table window's table, read off the open window, for its floor to copy.
#pragma once

#include <QDialog>
#include <QHeaderView>
#include <QTableView>

#include "bench_floors.h"
#include "ui/window.h"

namespace bench {

// The window's table as the floor copies it: its place and size in the window, its fonts, row height,
// column widths and headings.
inline TableShape capture_table_shape(ui::Window& window, ui::Key table_key) {
    auto* view = qobject_cast<QTableView*>(window.widget(table_key));
    TableShape shape;
    shape.window_width = window.dialog()->width();
    shape.window_height = window.dialog()->height();
    shape.table = QRect(view->mapTo(window.dialog(), QPoint(0, 0)), view->size());
    shape.font = view->font();
    shape.header_font = view->horizontalHeader()->font();
    shape.row_height = view->verticalHeader()->defaultSectionSize();
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        shape.column_widths.push_back(view->columnWidth(column));
        shape.headings << view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    return shape;
}

}  // namespace bench
