// Search and select over a table, as the Store, Users and Items windows do it: the table keeps every row
// and shows those a match rule accepts; when exactly one row matches it is highlighted; the window reads
// back which row is highlighted; and the table events that the window's own changes raise are dropped, so
// keys typed meanwhile (a scanner's Return) keep their place and order.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/window.h"

namespace ui {

class TableSearch {
  public:
    explicit TableSearch(Key table_key) : key_(table_key) {}

    Key key() const { return key_; }
    std::size_t row_count() const { return row_count_; }
    std::vector<std::size_t> shown() const;  // row indices, ascending
    std::size_t shown_count() const { return every_row_ ? row_count_ : shown_.size(); }
    std::size_t shown_row(std::size_t position) const { return every_row_ ? position : shown_[position]; }

    // New rows: every one shown, none highlighted.
    void set_rows(Window& window, const std::vector<std::vector<std::string>>& rows);
    void set_cells(Window& window, TableCells cells);  // the same, with cells made on demand
    // Shows the rows the rule accepts, in their order; when exactly one is shown, it is highlighted.
    void filter(Window& window, const std::function<bool(std::size_t row)>& matches);
    void show_all(Window& window);

    // The row highlighted in the table as it stands now (the first, when there are several).
    std::optional<std::size_t> highlighted(const Window& window) const;
    // Highlights the row when it is shown, and with scroll_to_it brings it to the top of the visible rows;
    // false when the row is not shown (nothing is highlighted then).
    bool highlight(Window& window, std::size_t row, bool scroll_to_it = false);
    void clear_highlight(Window& window);

    // The table's position of a row, or -1 when it is not shown.
    int position_of(std::size_t row) const;
    // Takes the table's own events out of the window's queue and keeps every other in order.
    void drop_echoes(Window& window) const;

  private:
    void show(Window& window, std::vector<std::size_t> rows);
    void show_every_row(Window& window, std::size_t count);

    Key key_;
    std::size_t row_count_ = 0;
    // Every row shown needs no list of them: a million rows would be 8 MB of indices.
    bool every_row_ = true;
    std::vector<std::size_t> shown_;  // when not every row is shown
};

}  // namespace ui
