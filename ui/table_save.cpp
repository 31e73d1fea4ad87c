/*
 * Brings a just saved row back into view in a searched table, dropping the search when it hides
 * that row, and sets the scroll position and focus around it.
 */
#include "ui/table_save.h"

namespace ui {

void scroll_highlight_to_top(Window& window, const TableSearch& search) {
    if (const auto row = search.highlighted(window)) {
        window.scroll_table_to_fraction(search.key(), static_cast<double>(search.position_of(*row)) /
                                                          static_cast<double>(search.shown_count()));
    }
}

void focus_saved_value(Window& window, Key value_key, bool reset) {
    if (reset) {
        window.highlight_text(value_key);
    } else {
        window.focus(value_key);
    }
}

bool show_saved_row(Window& window, TableSearch& search, Key search_key, std::size_t row,
                    const std::function<bool(std::size_t row)>& matches) {
    search.filter(window, matches);
    bool cleared = false;
    // With shown rows 2 and 5, a saved row 3 has position -1; highlighting it would only clear the
    // selection.
    if (search.position_of(row) < 0) {
        window.set_text(search_key, "");
        search.show_all(window);
        cleared = true;
    }
    search.highlight(window, row, true);
    clear_events(window);
    return cleared;
}

}  // namespace ui
