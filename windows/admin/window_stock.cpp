// The Stock window: every item's stock beside its reorder level, the low ones first in red; a delivery
// received and a shelf counted for the selected item; the shopping list exported as CSV or PDF.
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "admin/stock.h"
#include "common/trigger_popups.h"
#include "data/operations_stock.h"
#include "forms/stock_rules.h"
#include "store/store.h"
#include "ui/event_keys.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "windows/history_csv.h"
#include "windows/windows.h"

namespace {

namespace key = keys::stock;

// Used for both the table and the box round it, so that the two heights change together.
constexpr int table_box_height = 454;
constexpr int visible_rows = 16;

// lines and names_searchable run in parallel: one row number addresses both, and the table's rows
// too, so load_stock rebuilds all three together. The selection is kept as an ID because a reload
// can move an item to another row, for instance once a delivery means it is no longer low.
struct StockState {
    std::vector<StockLine> lines;               // the table's rows, low ones first
    std::vector<std::string> names_searchable;  // per line: the name in lower case, spaces removed
    ui::TableSearch table{key::table};
    std::optional<std::int64_t> selection;  // the selected item's ID
    // The search last applied, in the form search_text gives; search_stock compares against it to
    // see whether anything changed.
    std::string query;
};

ui::Element captioned(const std::string& caption, ui::ElementRow fields) {
    return ui::box({.size = {454, 109}, .children = {std::move(fields)}, .caption = caption});
}

// The search field asks for events, so the list narrows during typing; the quantity is read when
// Receive or Count runs.
ui::Layout stock_layout() {
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("STOCK")}),
        ui::centred({ui::subheading("Select an item to receive or count, or export the shopping list.")}),
        ui::vertical_gap(16),
        ui::centred(
            {captioned("Selection:",
                       {ui::display({.key = key::selection, .width_characters = 16, .text = "None"})}),
             ui::gap(96),
             captioned("Search:", {ui::input({.key = key::search, .width_characters = 17, .events = true})}),
             ui::gap(96),
             captioned("Quantity:", {ui::input({.key = key::quantity, .width_characters = 17})})}),
        ui::vertical_gap(23),
        ui::centred({ui::box({.size = {1880, table_box_height},
                              .children = {{ui::table({.key = key::table,
                                                       .headings = stock_headings,
                                                       .column_widths = stock_widths,
                                                       .visible_rows = visible_rows,
                                                       .font_points = 5,
                                                       .height_pixels = table_box_height})}}})}),
        ui::vertical_gap(21),
        ui::centred({ui::button({.label = "Go Back [ESC]", .key = keys::go_back}),
                     ui::button({.label = "Receive [ENTER]", .key = key::receive}),
                     ui::button({.label = "Count [END]", .key = key::count}),
                     ui::button({.label = "Export CSV [F5]", .key = key::export_csv}),
                     ui::button({.label = "Export PDF [F6]", .key = key::export_pdf})}),
    };
}

// Names and queries must both pass through here to be comparable: "Diet Cola" is kept as
// "dietcola", so a typed "t Co" becomes "tco" and finds it.
std::string search_text(const std::string& text) {
    return lower_text(remove_spaces(text));
}

// Matches anywhere in the name. An empty query is found at position 0 of every name, so clearing
// the search brings all rows back.
bool line_matches(const StockState& state, std::size_t row) {
    return state.names_searchable[row].find(state.query) != std::string::npos;
}

// The row found holds until the next load_stock, which may reorder the lines; nullopt means the
// item is no longer in the list.
std::optional<std::size_t> find_line(const StockState& state, std::int64_t identifier) {
    for (std::size_t row = 0; row < state.lines.size(); ++row) {
        if (state.lines[row].identifier == identifier) {
            return row;
        }
    }
    return std::nullopt;
}

// Looks the name up from the ID at every call. An ID without a line shows as "None" on grey, but
// the selection itself is left for the caller to reset.
void show_selection(ui::Window& window, const StockState& state) {
    const std::optional<std::size_t> row =
        state.selection ? find_line(state, *state.selection) : std::nullopt;
    window.set_text(key::selection, row ? state.lines[*row].name : "None");
    window.set_background(key::selection, row ? ui::colour_green : ui::colour_grey28);
}

// Read afresh and shown whole with the search cleared; the selected item stays selected where it still is.
void load_stock(ui::Window& window, StockState& state) {
    state.lines = get_stock_lines();
    state.names_searchable.clear();
    for (const StockLine& line : state.lines) {
        state.names_searchable.push_back(search_text(line.name));
    }
    // The two table callbacks share this copy of the lines, so the cells they give do not depend
    // on state.lines, which the next reload replaces.
    const auto lines = std::make_shared<std::vector<StockLine>>(state.lines);
    state.table.set_cells(
        window,
        {.rows = lines->size(),
         .text = [lines](std::size_t row,
                         std::size_t column) { return get_stock_cells((*lines)[row])[column]; },
         .background =
             [lines](std::size_t row) { return std::string((*lines)[row].low ? ui::colour_red : ""); }});
    // The query is emptied along with the field, so a search event that finds the field blank sees
    // no change and returns at once instead of dropping the selection.
    state.query.clear();
    window.set_text(key::search, "");
    const std::optional<std::size_t> row =
        state.selection ? find_line(state, *state.selection) : std::nullopt;
    if (row) {
        state.table.highlight(window, *row, true);
    } else {
        // The item has gone from the stored list, so its ID is forgotten before Receive or Count
        // can use it.
        state.selection.reset();
    }
    // The table's own events of the new rows and the highlight go; keys typed meanwhile keep their order.
    state.table.drop_echoes(window);
    show_selection(window, state);
}

// by_administrator tells a pick in the table from a search that left one row. A pick moves the
// focus on to the quantity; a search leaves it where it is, so that typing can go on.
void take_highlighted_line(ui::Window& window, StockState& state, bool by_administrator) {
    const std::optional<std::size_t> row = state.table.highlighted(window);
    if (!row) {
        return;
    }
    const std::int64_t identifier = state.lines[*row].identifier;
    // Compared before the selection is overwritten. With nothing selected the comparison is false,
    // so a first pick gives the click.
    play_sound(state.selection == identifier ? "nope" : "click");
    state.selection = identifier;
    show_selection(window, state);
    if (by_administrator) {
        clear_events(window);
        window.focus(key::quantity);
    }
}

void select_row(ui::Window& window, StockState& state) {
    if (state.table.highlighted(window)) {
        take_highlighted_line(window, state, true);
        return;
    }
    // The highlight can be moved but not taken away: the selected item's row is highlighted again.
    if (state.selection) {
        // Falls through to dropping the selection when the item has no line any more or the table
        // does not highlight its row.
        if (const std::optional<std::size_t> row = find_line(state, *state.selection);
            row && state.table.highlight(window, *row)) {
            return;
        }
        play_sound("scrape");
        state.selection.reset();
        show_selection(window, state);
    }
}

void search_stock(ui::Window& window, StockState& state) {
    const std::string query = search_text(window.text_of(key::search));
    // An edit that leaves the normalised text alone, such as an added space or a capital, keeps
    // both the rows and the selection.
    if (query == state.query) {
        return;
    }
    // Stored before filtering, since line_matches reads the query from the state.
    state.query = query;
    state.table.filter(window, [&state](std::size_t row) { return line_matches(state, row); });
    // With Cola, Diet Cola and Crisps in stock, "co" leaves two rows and drops the selection,
    // while "cr" leaves one and selects Crisps. No match at all drops it as well.
    if (state.table.shown().size() == 1) {
        take_highlighted_line(window, state, false);
    } else if (state.selection) {
        play_sound("scrape");
        state.table.clear_highlight(window);
        state.selection.reset();
        show_selection(window, state);
    }
}

// Receive or Count of the selected item: the typed quantity checked, confirmed and written relative to the
// stock as stored; then the list read afresh and the outcome told.
void change_stock(ui::Window& window, StockState& state, forms::StockAction action) {
    play_sound("tick");
    const bool receiving = action == forms::StockAction::receive;
    const std::span<const forms::TriggerText> messages =
        receiving ? std::span<const forms::TriggerText>(forms::receive_messages) : forms::count_messages;
    // tell captures this by reference and reads it when called, so it must be filled before the
    // outcome is told; the refusals leave it empty.
    std::string shown;
    const auto tell = [&](forms::Trigger trigger) {
        show_trigger_popups({trigger}, trigger_popups(messages, shown));
    };
    if (!state.selection) {
        tell(forms::stock_trigger::selection_missing);
        window.focus(key::search);
        return;
    }
    const forms::Decision decision = forms::check_stock_quantity(action, window.text_of(key::quantity));
    // This forms::Refusal is about the typed quantity and carries its own trigger; the unqualified
    // Refusal further down is the reason given by the stock operation.
    if (const auto* refusal = std::get_if<forms::Refusal>(&decision)) {
        tell(refusal->trigger);
        window.highlight_text(key::quantity);
        return;
    }
    const forms::Change& change = std::get<forms::Change>(decision);
    // Put in the field before the question, so that the administrator confirms with the checked
    // form of the quantity in view.
    window.set_text(key::quantity, *change.field_text);
    // Anything but an explicit Confirm returns here, before any stock is written, with the
    // quantity highlighted for retyping.
    if (window_popup_general({.title = receiving ? "Confirm Receive Stock" : "Confirm Count Stock",
                              .icon = "warning",
                              .text = change.question,
                              .button_false = "Cancel",
                              .button_true = "Confirm"}) != true) {
        window.highlight_text(key::quantity);
        return;
    }
    const std::int64_t quantity = value_whole_number(change.value);
    // Starts as the success trigger and is replaced on a refusal, so comparing it with
    // change.trigger below tells whether the stock was written.
    forms::Trigger told = change.trigger;
    if (receiving) {
        const Outcome<StockReceived> outcome = receive_stock(*state.selection, quantity);
        if (const auto* done = std::get_if<StockReceived>(&outcome)) {
            shown = forms::stock_received_shown(done->stock_old, done->stock_new);
        } else {
            // The item can be gone from the store although the list still shows it; that has its
            // own message, and other refusals use the one that came with the change.
            told = std::get<Refusal>(outcome) == Refusal::item_missing ? forms::stock_trigger::item_missing
                                                                       : *change.refused;
        }
    } else {
        const Outcome<StockCounted> outcome = count_stock(*state.selection, quantity);
        if (const auto* done = std::get_if<StockCounted>(&outcome)) {
            shown = forms::stock_counted_shown(done->expected, done->counted, done->value);
        } else {
            told = std::get<Refusal>(outcome) == Refusal::item_missing ? forms::stock_trigger::item_missing
                                                                       : *change.refused;
        }
    }
    // Done after a refusal too, so a missing item leaves the list and the selection. It comes
    // before the message, so the table is already up to date when the popup opens.
    load_stock(window, state);
    if (told == change.trigger) {
        window.set_text(key::quantity, "");
    }
    clear_events(window);
    tell(told);
    // After a success the next step is finding another item; after a refusal the quantity is still
    // in its field to be corrected.
    window.focus(told == change.trigger ? key::search : key::quantity);
}

// The Downloads folder in the home folder, or the home folder itself where there is none.
std::string export_start_folder() {
    const QDir home(QDir::homePath());
    const QString downloads = home.filePath(QStringLiteral("Downloads"));
    // isDir is false for a missing path and also for a plain file named Downloads, so both fall
    // back to the home folder.
    return ui::to_string(QFileInfo(downloads).isDir() ? downloads : home.path());
}

void show_warning(const std::string& title, const std::string& text) {
    window_popup_general({.title = title, .icon = "warning", .text = text, .button_true = "Okay"});
}

// The shopping list of the items low now, as read afresh, to a file the administrator names.
void export_shopping_list(ui::Window& window, StockState& state, bool pdf) {
    play_sound("tick");
    load_stock(window, state);
    // Taken from all the lines, not from the rows a search had left; the reload above has cleared
    // the search anyway.
    const std::vector<StockLine> list = get_shopping_list(state.lines);
    const std::string kind = pdf ? "PDF" : "CSV";
    if (list.empty()) {
        show_warning("No Data Available", "No item is low on stock, so there is nothing to buy.");
        return;
    }
    if (window_popup_general({.title = "Confirm Export List",
                              .icon = "warning",
                              .text = "Export the shopping list to a " + kind + " file?",
                              .button_false = "Cancel",
                              .button_true = "Confirm"}) != true) {
        return;
    }
    // The chosen path is used as it is: no extension is added.
    const std::string path = ui::get_save_file_path("Save As", export_start_folder(),
                                                    pdf ? "PDF Files (*.pdf)" : "CSV Files (*.csv)", "");
    // No file was named, so the export ends without a message.
    if (path.empty()) {
        return;
    }
    try {
        if (pdf) {
            const QByteArray bytes =
                make_shopping_list_pdf(list, ui::to_string(QDate::currentDate().toString(Qt::ISODate)));
            // The view is given its length, so zero bytes inside the PDF do not cut it short. It
            // points into bytes, which must live until the call returns.
            write_file_replacing(path,
                                 std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        } else {
            FileReplacing file(path);
            write_shopping_list_csv(list, [&file](std::string_view piece) { file.write(piece); });
            // Reached after the last piece has been written; an exception on the way skips it and
            // leads to the warning below.
            file.commit();
        }
    } catch (const std::system_error&) {
        show_warning("Export Failed", "The " + kind + " file could not be saved.");
        return;
    }
    window_popup_general({.title = "List Exported",
                          .icon = "success",
                          .text = "The " + kind + " file has been saved.",
                          .button_true = "Okay"});
}

}  // namespace

WindowState window_stock() {
    // The handlers below hold references to state and window, so both must outlive run(), which
    // they do as locals of this function.
    StockState state;
    ui::Window window(ui::main_title("Stock"), ui::Size{1908, 954}, stock_layout());
    load_stock(window, state);

    return ui::EventLoop<WindowState>(window)
        .back_to(keys::go_back, Qt::Key_Escape, WindowState::admin)
        .leaves_when_idle(get_idle_time(IdleSide::admin), WindowState::welcome)
        .on(key::receive, Qt::Key_Return, [&] { change_stock(window, state, forms::StockAction::receive); })
        .on(key::count, Qt::Key_End, [&] { change_stock(window, state, forms::StockAction::count); })
        .on(key::export_csv, Qt::Key_F5, [&] { export_shopping_list(window, state, false); })
        .on(key::export_pdf, Qt::Key_F6, [&] { export_shopping_list(window, state, true); })
        .on(key::search, [&] { search_stock(window, state); })
        .on(key::table, [&] { select_row(window, state); })
        .on(key::selection,
            [&] {
                // A display field: whatever is typed there, the selected item's name comes back at once.
                show_selection(window, state);
                window.focus(key::search);
            })
        .first_pass([&] { window.focus(key::search); })
        .run();
}
