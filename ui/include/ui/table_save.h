// What Save does to a searched table in the Users and Items windows, before and after it writes: the
// highlighted row brought to the top of the view, the Value field given back with its text highlighted
// when the checks reset it, and the refresh that shows the saved row again, highlighted, at the top.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "ui/table_search.h"
#include "ui/window.h"

namespace ui {

// Save's first move: the highlighted row goes to the top of the view, as far as the list allows.
void scroll_highlight_to_top(Window& window, const TableSearch& search);

// The Value field once the checks are done: it gets the focus, and when a check reset it, its whole text
// is highlighted so that the administrator can type over it.
void focus_saved_value(Window& window, Key value_key, bool reset);

// Save's refresh, once the rows have been read again and handed to the search (TableSearch::set_rows):
// shows the rows that match the query, highlights the saved row and brings it to the top of the view,
// then discards the waiting events so that the refresh never acts as a change of the highlight. When the
// saved row no longer matches (a new name took it out of the matches), the search field is emptied and
// every row shown, so that the row stays selected and in sight; true is returned then, and the window
// clears its query.
bool show_saved_row(Window& window, TableSearch& search, Key search_key, std::size_t row,
                    const std::function<bool(std::size_t row)>& matches);

}  // namespace ui
