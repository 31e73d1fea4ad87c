/*
 * Keeps track of which rows of a table are on display while a search narrows it, and translates
 * between row numbers of the full data and positions on the display. Loading data resets to every
 * row; filtering hands the window a shorter list, and highlights are placed through that list.
 * Loading, narrowing and selecting are followed by removing the table's own queued events, so that
 * the program's changes are not taken for the user's.
 */
#include "ui/table_search.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace ui {

void TableSearch::set_rows(Window& window, const std::vector<std::vector<std::string>>& rows) {
    window.set_table_rows(key_, rows);
    show_every_row(window, rows.size());
}

void TableSearch::set_cells(Window& window, TableCells cells) {
    // Read before the move below, which may leave `cells` without its contents.
    const std::size_t count = cells.rows;
    window.set_table_cells(key_, std::move(cells));
    show_every_row(window, count);
}

void TableSearch::show_every_row(Window& window, std::size_t count) {
    row_count_ = count;
    every_row_ = true;
    shown_ = {};
    drop_echoes(window);
}

std::vector<std::size_t> TableSearch::shown() const {
    if (!every_row_) {
        return shown_;
    }
    std::vector<std::size_t> rows(row_count_);
    std::iota(rows.begin(), rows.end(), std::size_t{0});
    return rows;
}

void TableSearch::filter(Window& window, const std::function<bool(std::size_t row)>& matches) {
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < row_count_; ++row) {
        if (matches(row)) {
            rows.push_back(row);
        }
    }
    const bool one_row = rows.size() == 1;
    // Kept aside because `rows` is moved away before the highlight, which needs the new list in
    // place to find the position.
    const std::size_t only = one_row ? rows.front() : 0;
    show(window, std::move(rows));
    if (one_row) {
        highlight(window, only);
    }
}

void TableSearch::show_all(Window& window) {
    if (every_row_) {
        return;
    }
    every_row_ = true;
    shown_ = {};
    window.show_all_table_rows(key_);
    drop_echoes(window);
}

// `rows` are ascending, each one of the table's, so as many as the table holds are every row.
void TableSearch::show(Window& window, std::vector<std::size_t> rows) {
    if (rows.size() == row_count_) {
        show_all(window);
        return;
    }
    if (!every_row_ && rows == shown_) {
        return;
    }
    every_row_ = false;
    shown_ = std::move(rows);
    window.show_table_rows(key_, shown_);
    drop_echoes(window);
}

std::optional<std::size_t> TableSearch::highlighted(const Window& window) const {
    const std::vector<int> positions = window.selected_rows(key_);
    if (positions.empty() || positions.front() < 0 ||
        static_cast<std::size_t>(positions.front()) >= shown_count()) {
        return std::nullopt;
    }
    return shown_row(static_cast<std::size_t>(positions.front()));
}

bool TableSearch::highlight(Window& window, std::size_t row, bool scroll_to_it) {
    const int position = position_of(row);
    if (position < 0) {
        clear_highlight(window);
        return false;
    }
    window.select_rows(key_, {position});
    drop_echoes(window);
    if (scroll_to_it) {
        // Position 30 of 120 shown rows scrolls to 0.25; a found position means at least one row
        // is shown, so the divisor is not zero.
        window.scroll_table_to_fraction(key_,
                                        static_cast<double>(position) / static_cast<double>(shown_count()));
    }
    return true;
}

void TableSearch::clear_highlight(Window& window) {
    window.clear_selection(key_);
    drop_echoes(window);
}

int TableSearch::position_of(std::size_t row) const {
    if (every_row_) {
        return row < row_count_ ? static_cast<int>(row) : -1;
    }
    // The search needs `shown_` ascending: in {2, 5, 9}, row 5 gives 1, while row 6 lands on 9 and
    // gives -1.
    const auto found = std::lower_bound(shown_.begin(), shown_.end(), row);
    if (found == shown_.end() || *found != row) {
        return -1;
    }
    return static_cast<int>(found - shown_.begin());
}

void TableSearch::drop_echoes(Window& window) const {
    // Other events are held back until the queue is empty, since pushing one back inside the loop
    // would read it again without end; they return in their old order.
    std::vector<Event> kept;
    for (Event event = window.read_without_waiting(); event != no_event;
         event = window.read_without_waiting()) {
        if (event != key_) {
            kept.push_back(event);
        }
    }
    for (const Event event : kept) {
        window.push_event(event);
    }
}

}  // namespace ui
