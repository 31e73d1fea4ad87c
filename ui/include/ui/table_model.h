// The table model and view: plain texts, centred, kept for the window's life and shown by row indices.
#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QMouseEvent>
#include <QStringList>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/window.h"

namespace ui {

// The table model: plain texts, centred. The rows stay with whoever gave them; a cell's text is made only
// when the view asks for it, so a long list costs no text for the rows nobody sees. Showing some of them is
// a list of indices, so narrowing a long list makes no text again. A reset replaces every row at once, so
// even a long list shows without building an item per cell.
class RowsModel : public QAbstractTableModel {
  public:
    explicit RowsModel(QStringList headings, QObject* parent)
        : QAbstractTableModel(parent), headings_(std::move(headings)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid()) {
            return 0;
        }
        return static_cast<int>(shown_ ? shown_->size() : cells_.rows);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(headings_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return to_qstring(cells_.text(cell_row(index.row()), static_cast<std::size_t>(index.column())));
        }
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        }
        if (role == Qt::BackgroundRole && cells_.background) {
            const std::string colour = cells_.background(cell_row(index.row()));
            if (!colour.empty()) {
                return QBrush(QColor(to_qstring(colour)));
            }
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headings_.size()) {
            return headings_[section];
        }
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        }
        return {};
    }
    void set_cells(TableCells cells) {
        beginResetModel();
        cells_ = std::move(cells);
        shown_.reset();
        endResetModel();
    }
    // One row changed where it is kept: redrawn where it is shown; nothing else of the table changes.
    void redraw_row(std::size_t index) {
        int position = static_cast<int>(index);
        if (shown_) {
            const auto found = std::lower_bound(shown_->begin(), shown_->end(), index);
            if (found == shown_->end() || *found != index) {
                return;
            }
            position = static_cast<int>(found - shown_->begin());
        }
        emit dataChanged(this->index(position, 0), this->index(position, columnCount() - 1));
    }
    void show_rows(std::optional<std::vector<std::size_t>> indices) {
        beginResetModel();
        shown_ = std::move(indices);
        endResetModel();
    }
    bool shows(const std::optional<std::vector<std::size_t>>& indices) const { return shown_ == indices; }
    std::size_t cell_count() const { return cells_.rows; }
    // A shown row's texts, read through data() as the view reads them.
    std::vector<std::string> row_texts(int row) const {
        std::vector<std::string> texts;
        for (int column = 0; column < columnCount(); ++column) {
            texts.push_back(to_string(data(index(row, column), Qt::DisplayRole).toString()));
        }
        return texts;
    }

  private:
    std::size_t cell_row(int row) const {
        const auto shown = static_cast<std::size_t>(row);
        return shown_ ? (*shown_)[shown] : shown;
    }

    QStringList headings_;
    TableCells cells_{0, [](std::size_t, std::size_t) { return std::string(); }};
    std::optional<std::vector<std::size_t>> shown_;  // indices into the rows; none: every row
};

// A table that reports a click which changes no highlight (the row chosen again). Ctrl- and Shift-clicks
// and a click on a row of a larger highlight may change it only when the button is released, so the
// click is judged then.
class RowsView : public QTableView {
  public:
    std::function<void()> on_unchanged_click;
    bool highlight_changed = false;

  protected:
    // A table highlights whole rows, so Home and End (with Shift, the highlight) go to the first and the last
    // row rather than along the row.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        if ((action == MoveHome || action == MoveEnd) && model() != nullptr && model()->rowCount() > 0) {
            const int row = action == MoveHome ? 0 : model()->rowCount() - 1;
            return model()->index(row, std::max(currentIndex().column(), 0));
        }
        return QTableView::moveCursor(action, modifiers);
    }
    void mousePressEvent(QMouseEvent* event) override {
        highlight_changed = false;
        pressed_on_row_ = indexAt(event->position().toPoint()).isValid();
        QTableView::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        highlight_changed = false;
        pressed_on_row_ = indexAt(event->position().toPoint()).isValid();
        QTableView::mouseDoubleClickEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTableView::mouseReleaseEvent(event);
        if (pressed_on_row_ && !highlight_changed && on_unchanged_click) {
            on_unchanged_click();
        }
        pressed_on_row_ = false;
    }

  private:
    bool pressed_on_row_ = false;
};

}  // namespace ui
