// Tables by key: their rows, what they show, what is highlighted and where they are scrolled.
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "ui/table_model.h"
#include "ui/window_internal.h"

namespace ui {

QTableView* table_view(const Window& window, const std::string& key) {
    auto* view = qobject_cast<QTableView*>(window.widget(key));
    if (view == nullptr) {
        throw std::invalid_argument("the element " + key + " is not a table");
    }
    return view;
}

namespace {

// A model reset drops the highlight without a signal; the table still reports the change.
void reset_table(Window& window, const std::string& key, QTableView* view,
                 const std::function<void()>& reset) {
    const bool had_selection = view->selectionModel()->hasSelection();
    reset();
    if (had_selection) {
        window.push_event(key);
    }
}

}  // namespace

void Window::set_table_rows(const std::string& key, const std::vector<std::vector<std::string>>& rows) {
    QTableView* view = table_view(*this, key);
    std::vector<std::vector<QString>> texts;
    texts.reserve(rows.size());
    for (const auto& row : rows) {
        std::vector<QString>& line = texts.emplace_back();
        line.reserve(row.size());
        for (const std::string& cell : row) {
            line.push_back(to_qstring(cell));
        }
    }
    RowsModel* model = impl_->models.at(key);
    reset_table(*this, key, view, [&] { model->set_rows(std::move(texts)); });
}

void Window::set_table_row(const std::string& key, std::size_t index, const std::vector<std::string>& cells) {
    table_view(*this, key);
    RowsModel* model = impl_->models.at(key);
    if (index >= model->cell_count()) {
        throw std::out_of_range("the table " + key + " has no row " + std::to_string(index));
    }
    std::vector<QString> texts;
    texts.reserve(cells.size());
    for (const std::string& cell : cells) {
        texts.push_back(to_qstring(cell));
    }
    model->set_row(index, std::move(texts));
}

void Window::show_table_rows(const std::string& key, const std::vector<std::size_t>& indices) {
    QTableView* view = table_view(*this, key);
    RowsModel* model = impl_->models.at(key);
    for (std::size_t position = 0; position < indices.size(); ++position) {
        if (indices[position] >= model->cell_count() ||
            (position > 0 && indices[position] <= indices[position - 1])) {
            throw std::invalid_argument("the rows to show in " + key +
                                        " must be ascending indices of its rows");
        }
    }
    if (model->shows(indices)) {
        return;
    }
    reset_table(*this, key, view, [&] { model->show_rows(indices); });
}

void Window::show_all_table_rows(const std::string& key) {
    QTableView* view = table_view(*this, key);
    RowsModel* model = impl_->models.at(key);
    if (model->shows(std::nullopt)) {
        return;
    }
    reset_table(*this, key, view, [&] { model->show_rows(std::nullopt); });
}

std::vector<std::vector<std::string>> Window::table_rows(const std::string& key) const {
    table_view(*this, key);
    const RowsModel* model = impl_->models.at(key);
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        rows.push_back(model->row_texts(row));
    }
    return rows;
}

std::vector<int> Window::selected_rows(const std::string& key) const {
    QTableView* view = table_view(*this, key);
    std::vector<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Window::select_rows(const std::string& key, const std::vector<int>& rows) {
    QTableView* view = table_view(*this, key);
    QItemSelection selection;
    QAbstractItemModel* model = view->model();
    for (const int row : rows) {
        if (row >= 0 && row < model->rowCount()) {
            selection.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
        }
    }
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty()) {
        view->selectionModel()->setCurrentIndex(model->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
    }
}

void Window::clear_selection(const std::string& key) {
    table_view(*this, key)->selectionModel()->clearSelection();
}

void Window::scroll_table_to_fraction(const std::string& key, double fraction) {
    QTableView* view = table_view(*this, key);
    const int rows = view->model()->rowCount();
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(std::clamp(static_cast<int>(std::lround(fraction * rows)), bar->minimum(), bar->maximum()));
}

int Window::table_top_row(const std::string& key) const {
    return table_view(*this, key)->verticalScrollBar()->value();
}

int Window::table_row_count(const std::string& key) const {
    return table_view(*this, key)->model()->rowCount();
}

}  // namespace ui
