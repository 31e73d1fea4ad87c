// Tables by key: their rows, what they show, what is highlighted and where they are scrolled.
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "ui/table_model.h"
#include "ui/window_internal.h"

namespace ui {

// Gives the table behind a key or throws; qobject_cast yields null for any other kind of widget.
// The methods below call it first, some only for this check, so that a wrong key fails before
// anything is changed.
QTableView* table_view(const Window& window, Key key) {
    auto* view = qobject_cast<QTableView*>(window.widget(key));
    if (view == nullptr) {
        throw std::invalid_argument("the element " + key + " is not a table");
    }
    return view;
}

namespace {

// A model reset drops the highlight without a signal; the table still reports the change.
void reset_table(Window& window, Key key, QTableView* view, const std::function<void()>& reset) {
    // Has to be read before the reset, which drops the highlight. The event is pushed afterwards,
    // so its handler finds the new rows, and a table with nothing highlighted raises none.
    const bool had_selection = view->selectionModel()->hasSelection();
    reset();
    if (had_selection) {
        window.push_event(key);
    }
}

}  // namespace

void Window::set_table_rows(Key key, const std::vector<std::vector<std::string>>& rows) {
    table_view(*this, key);
    auto texts = std::make_shared<std::vector<std::vector<std::string>>>(rows);
    // The function shares ownership of the copied rows, so they live as long as the model can ask
    // for a cell. A row shorter than the table shows empty text in its remaining columns.
    set_table_cells(key, {texts->size(), [texts](std::size_t row, std::size_t column) {
                              const std::vector<std::string>& cells = (*texts)[row];
                              return column < cells.size() ? cells[column] : std::string();
                          }});
    // Must follow set_table_cells, which erases this entry. The map and the cell function now
    // point to the same rows, so an edit through the map is what the model reads next.
    impl_->text_rows[key] = std::move(texts);
}

void Window::set_table_cells(Key key, TableCells cells) {
    QTableView* view = table_view(*this, key);
    // Without an entry here the table counts as one that makes its cells on demand, and
    // set_table_row refuses it.
    impl_->text_rows.erase(key);
    RowsModel* model = impl_->models.at(key);
    reset_table(*this, key, view, [&] { model->set_cells(std::move(cells)); });
}

// Replaces one row of a table filled by set_table_rows, in the rows its cell function reads, and
// then has it redrawn. No reset is involved, so no event is pushed.
void Window::set_table_row(Key key, std::size_t index, const std::vector<std::string>& cells) {
    table_view(*this, key);
    const auto texts = impl_->text_rows.find(key);
    if (texts == impl_->text_rows.end()) {
        throw std::logic_error("the table " + key + " makes its cells on demand: its rows are the window's");
    }
    if (index >= texts->second->size()) {
        throw std::out_of_range("the table " + key + " has no row " + std::to_string(index));
    }
    (*texts->second)[index] = cells;
    impl_->models.at(key)->redraw_row(index);
}

// For a table whose cells are made on demand: the caller changes its own data first, then asks for
// the redraw. The index is checked against all rows that have cells, not against the rows on show.
void Window::redraw_table_row(Key key, std::size_t index) {
    table_view(*this, key);
    RowsModel* model = impl_->models.at(key);
    if (index >= model->cell_count()) {
        throw std::out_of_range("the table " + key + " has no row " + std::to_string(index));
    }
    model->redraw_row(index);
}

// The indices must rise strictly and lie within the rows: {0, 2, 5} passes, {2, 2} and {5, 2}
// throw. The whole list is checked before the model is touched, and an empty list is allowed.
void Window::show_table_rows(Key key, const std::vector<std::size_t>& indices) {
    QTableView* view = table_view(*this, key);
    RowsModel* model = impl_->models.at(key);
    for (std::size_t position = 0; position < indices.size(); ++position) {
        if (indices[position] >= model->cell_count() ||
            (position > 0 && indices[position] <= indices[position - 1])) {
            throw std::invalid_argument("the rows to show in " + key +
                                        " must be ascending indices of its rows");
        }
    }
    // Asking for the rows already on show must not reset the model, as that would cost the
    // highlight and raise an event for no change.
    if (model->shows(indices)) {
        return;
    }
    reset_table(*this, key, view, [&] { model->show_rows(indices); });
}

void Window::show_all_table_rows(Key key) {
    QTableView* view = table_view(*this, key);
    RowsModel* model = impl_->models.at(key);
    if (model->shows(std::nullopt)) {
        return;
    }
    // std::nullopt stands for no restriction, which differs from an empty list of indices.
    reset_table(*this, key, view, [&] { model->show_rows(std::nullopt); });
}

std::vector<std::vector<std::string>> Window::table_rows(Key key) const {
    table_view(*this, key);
    const RowsModel* model = impl_->models.at(key);
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        rows.push_back(model->row_texts(row));
    }
    return rows;
}

// Read from the highlight's ranges: a Shift-click over 20,000 rows is one range, not 20,000 questions. A
// table highlights whole rows, so each range spans every column; ranges may touch or overlap and are merged.
std::vector<int> Window::selected_rows(Key key) const {
    QTableView* view = table_view(*this, key);
    const QItemSelection selection = view->selectionModel()->selection();
    std::vector<std::pair<int, int>> spans;
    spans.reserve(static_cast<std::size_t>(selection.size()));
    for (const QItemSelectionRange& range : selection) {
        if (range.isValid()) {
            spans.emplace_back(range.top(), range.bottom());
        }
    }
    // Sorting by top row lets one pass merge the ranges: 2 to 5 and 4 to 7 list 2 to 5, then only
    // 6 and 7. The result is ascending and free of duplicates.
    std::sort(spans.begin(), spans.end());
    std::vector<int> rows;
    int next = 0;  // the first row not yet listed
    for (const auto& [top, bottom] : spans) {
        for (int row = std::max(top, next); row <= bottom; ++row) {
            rows.push_back(row);
        }
        // The maximum matters when a range lies inside an earlier one: after 2 to 9, the range 3
        // to 4 leaves next at 10.
        next = std::max(next, bottom + 1);
    }
    return rows;
}

// Replaces the highlight with these rows; an empty list clears it. Rows out of order are still
// highlighted, only in more ranges.
void Window::select_rows(Key key, const std::vector<int>& rows) {
    QTableView* view = table_view(*this, key);
    QItemSelection selection;
    QAbstractItemModel* model = view->model();
    // Neighbouring rows go in as one range, so that a long run of rows stays one range of the highlight.
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) {
            ++last;
        }
        // Cuts a run to the rows that exist: in a table of 3 rows, 1 to 5 becomes 1 to 2. A run
        // wholly outside ends with top above bottom and is skipped.
        const int top = std::max(rows[first], 0);
        const int bottom = std::min(rows[last], model->rowCount() - 1);
        if (top <= bottom) {
            selection.select(model->index(top, 0), model->index(bottom, model->columnCount() - 1));
        }
        first = last + 1;
    }
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty()) {
        // Moves the current row, from which keyboard movement continues; NoUpdate keeps this from
        // altering the highlight just set.
        view->selectionModel()->setCurrentIndex(model->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
    }
}

void Window::clear_selection(Key key) {
    table_view(*this, key)->selectionModel()->clearSelection();
}

void Window::scroll_table_to_fraction(Key key, double fraction) {
    QTableView* view = table_view(*this, key);
    const int rows = view->model()->rowCount();
    QScrollBar* bar = view->verticalScrollBar();
    // The scroll bar's value is taken as a row number: 0.2 of 200 rows is 40. The clamp keeps the
    // result within the bar, whose maximum is below the row count when several rows fit in view.
    bar->setValue(std::clamp(static_cast<int>(std::lround(fraction * rows)), bar->minimum(), bar->maximum()));
}

// The same unit that scroll_table_to_fraction sets, so this value divided by the row count leads
// back to the same place.
int Window::table_top_row(Key key) const {
    return table_view(*this, key)->verticalScrollBar()->value();
}

int Window::table_row_count(Key key) const {
    return table_view(*this, key)->model()->rowCount();
}

}  // namespace ui
