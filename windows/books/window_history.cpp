// The History window: the whole log, newest first; any number of rows highlighted, the table exported to a
// CSV file and the highlighted rows deleted.
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "books/history.h"
#include "books/report_backup_not_made.h"
#include "data/data.h"
#include "data/flat_rows.h"
#include "data/operations_entry.h"
#include "data/schema.h"
#include "ui/event_keys.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

constexpr ui::Key key_table = keys::history::table;
constexpr ui::Key key_export = keys::history::export_table;
constexpr ui::Key key_delete = keys::history::delete_rows;
constexpr int visible_rows = 30;
const ui::Font button_font{"Roboto", 12, true};

// The rows in the table's columns, each with its hidden ID last, flat and in the stored order: the table
// shows them newest first, and their texts are made when the table draws a cell.
struct HistoryTable {
    FlatRows rows;

    std::size_t stored_row(std::size_t shown) const { return rows.size() - 1 - shown; }
};

// A cell's text, the same as the History rows formatted whole show (the schema keeps amounts out of every
// column that does not show money).
std::string history_cell_text(const Value& value, std::size_t column) {
    return shown_text(value, table_layout::history.columns[column].shown);
}

HistoryTable load_history_table() {
    constexpr auto positions = table_layout::history.schema_positions();
    return {read_flat_table(find_table_schema(table_layout::history.table), positions)};
}

ui::TableCells history_cells(const HistoryTable& table) {
    return {table.rows.size(), [&table](std::size_t row, std::size_t column) {
                return column < history_headings.size()
                           ? history_cell_text(table.rows.value(table.stored_row(row), column), column)
                           : std::string();
            }};
}

Value history_identifier(const HistoryTable& table, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= table.rows.size()) {
        throw std::out_of_range("history_identifier: no such row");
    }
    return table.rows.value(table.stored_row(static_cast<std::size_t>(row)), table.rows.columns() - 1);
}

ui::Layout history_layout() {
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("HISTORY")}),
        ui::centred({ui::subheading("View, export table, or delete rows.")}),
        ui::vertical_gap(31),
        {ui::gap(14), ui::table({.key = key_table,
                                 .headings = history_headings,
                                 .column_widths = table_layout::history.widths(),
                                 .visible_rows = visible_rows,
                                 .font_points = 3,
                                 .multiple_selection = true,
                                 // Thirty rows of the 3-point font fit the window with rows a little
                                 // tighter than other tables have.
                                 .row_padding = 2})},
        ui::vertical_gap(21),
        // Four buttons of the usual 13 points would not fit the window's width: the row is a little smaller.
        ui::centred(
            {ui::button({.label = "Go Back [ESC]", .key = keys::go_back, .font = button_font}),
             ui::button({.label = "Export Table [END]", .key = key_export, .font = button_font}),
             ui::button({.label = "Delete Selected Rows [DEL]", .key = key_delete, .font = button_font}),
             ui::button({.label = "Refund Purchase [R]",
                         .key = keys::history::refund_purchase,
                         .font = button_font})}),
    };
}

void show_warning(const std::string& title, const std::string& text) {
    window_popup_general({.title = title, .icon = "warning", .text = text, .button_true = "Okay"});
}

bool confirm(const std::string& title, const std::string& text) {
    return window_popup_general({.title = title,
                                 .icon = "choice",
                                 .text = text,
                                 .button_false = "Cancel",
                                 .button_true = "Confirm"}) == true;
}

// click when rows came into the highlight, scrape when rows only left it, nope when nothing changed.
void follow_highlight(ui::Window& window, std::vector<int>& selection) {
    std::vector<int> highlighted = window.selected_rows(key_table);  // ascending, as the selection is kept
    if (highlighted == selection) {
        play_sound("nope");
        return;
    }
    // Both lists ascend: rows came in unless every highlighted row was highlighted before.
    const bool added =
        !std::includes(selection.begin(), selection.end(), highlighted.begin(), highlighted.end());
    if (added) {
        play_sound("click");
    } else {
        play_sound("scrape");
    }
    selection = std::move(highlighted);
}

// The Downloads folder in the home folder. A file dialog would take a folder that does not exist for a
// file name to fill in, so without one the dialog starts in the home folder itself.
std::string export_start_folder() {
    const QDir home(QDir::homePath());
    const QString downloads = home.filePath(QStringLiteral("Downloads"));
    return ui::to_string(QFileInfo(downloads).isDir() ? downloads : home.path());
}

void export_history_table(const HistoryTable& table) {
    if (table.rows.empty()) {
        show_warning("No Data Available", "There is no data to export.");
        return;
    }
    if (!confirm("Confirm Export Table", "Export table to a CSV file?")) {
        return;
    }
    // The chosen path is used as it is: no extension is added.
    const std::string path =
        ui::get_save_file_path("Save As", export_start_folder(), "CSV Files (*.csv)", "");
    if (path.empty()) {
        return;
    }
    // Written as it is read from the database, which holds what the table shows: the window reads the
    // table again after each of its changes, and nothing else writes the books while it is open.
    try {
        FileReplacing file(path);
        write_history_csv([&file](std::string_view piece) { file.write(piece); });
        file.commit();
    } catch (const std::system_error&) {
        show_warning("Export Failed", "The CSV file could not be saved.");
        return;
    }
    window_popup_general({.title = "Table Exported",
                          .icon = "success",
                          .text = "The CSV file has been saved.",
                          .button_true = "Okay"});
}

// After a change of the rows: the table read again with nothing highlighted, then the change's popup.
void show_history_afresh(ui::Window& window, HistoryTable& table, std::vector<int>& selection,
                         const std::string& title, const std::string& text) {
    selection.clear();
    window.clear_selection(key_table);
    table = load_history_table();
    window.set_table_cells(key_table, history_cells(table));
    window_popup_general({.title = title, .icon = "success", .text = text, .button_true = "Okay"});
    clear_events(window);
}

void delete_selected_rows(ui::Window& window, HistoryTable& table, std::vector<int>& selection) {
    if (table.rows.empty()) {
        show_warning("No Data Available", "There are no rows to delete.");
        return;
    }
    if (selection.empty()) {
        show_warning("Missing Selection", "At least one row must be selected.");
        return;
    }
    if (!confirm("Confirm Delete Selection", "Delete the current selection?")) {
        return;
    }
    std::vector<Value> identifiers;
    identifiers.reserve(selection.size());
    for (const int row : selection) {
        identifiers.push_back(history_identifier(table, row));
    }
    // The rows move to the archive, all in one transaction: a crash leaves the whole selection or none of
    // it. A large deletion is refused when the copy of the database right before it cannot be made.
    if (std::holds_alternative<BackupNotMade>(delete_history_selection(identifiers))) {
        report_backup_not_made();
        return;
    }
    show_history_afresh(window, table, selection, "Selection Deleted",
                        "The selected rows have been deleted.");
}

// A refund appends a row, so the table is read again with nothing highlighted.
void refund_selected_purchase(ui::Window& window, HistoryTable& table, std::vector<int>& selection) {
    std::vector<Value> highlighted;
    highlighted.reserve(selection.size());
    for (const int row : selection) {
        highlighted.push_back(history_identifier(table, row));
    }
    if (!refund_history_purchase(highlighted)) {
        return;
    }
    show_history_afresh(window, table, selection, "Purchase Refunded", "The purchase has been refunded.");
}

}  // namespace

WindowState window_history() {
    ui::Window window(ui::main_title("History"), ui::Size{1905, 945}, history_layout());
    HistoryTable table = load_history_table();
    window.set_table_cells(key_table, history_cells(table));
    std::vector<int> selection;

    return ui::EventLoop<WindowState>(window)
        .back_to(keys::go_back, Qt::Key_Escape, WindowState::admin)
        .leaves_when_idle(get_idle_time(IdleSide::admin), WindowState::welcome)
        .on(key_table, [&] { follow_highlight(window, selection); })
        .on(key_export, Qt::Key_End,
            [&] {
                play_sound("tick");
                export_history_table(table);
            })
        .on(key_delete, Qt::Key_Delete,
            [&] {
                play_sound("tick");
                delete_selected_rows(window, table, selection);
            })
        .on(keys::history::refund_purchase, Qt::Key_R,
            [&] {
                play_sound("tick");
                refund_selected_purchase(window, table, selection);
            })
        .run();
}
