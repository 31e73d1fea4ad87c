// The window framework: every window of the program is built from rows of keyed elements, runs the
// two-phase event loop and is driven by window-wide key bindings.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <Qt>
#include <concepts>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "names/name.h"
#include "ui/key.h"

class QWidget;
class QDialog;

namespace ui {

// Colours the program sets. "grey28" is the X11 grey with red, green and blue 71 each.
inline constexpr const char* colour_grey28 = "grey28";
inline constexpr const char* colour_green = "#65b946";
inline constexpr const char* colour_red = "#b94646";
inline constexpr const char* colour_blue = "#469cb9";
inline constexpr const char* colour_orange = "#b96346";
inline constexpr const char* colour_purple = "#6346b9";
inline constexpr const char* colour_stripe = "#465974";
inline constexpr const char* colour_panel = "#283B5B";
inline constexpr const char* colour_multiline_text = "#9B9B9B";

inline constexpr double pixels_per_point = 4.2;

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Font {
    std::string family = "Roboto";
    double points = 12;
    bool bold = false;
};

enum class Kind {
    gap,
    stretch,
    text,
    input,
    display,
    button,
    image,
    combo,
    table,
    multiline,
    box,
    info_marker
};
enum class Frame { none, raised, sunken };

struct Element;
using ElementRow = std::vector<Element>;
using Layout = std::vector<ElementRow>;

// One element of a layout. Build them with the functions below rather than by hand.
struct Element {
    Kind kind = Kind::gap;
    Key key;           // keys::welcome::username; none when code never refers to the element
    std::string text;  // label, button label, initial text, tooltip of an info marker
    Font font;
    Size size;                        // pixels: a gap, a box, an image; zero means "size to content"
    int width_characters = 0;         // inputs, displays, combos, multiline texts, buttons (0 = natural)
    int height_lines = 0;             // multiline texts; visible rows of a table
    int row_padding = 6;              // tables: pixels a row adds to its font's line height
    bool masked = false;              // input shows every character as "●"
    bool events = false;              // an input raises its key as an event whenever the user edits it
    std::string background;           // display fields and boxes
    std::string foreground;           // text colour (multiline texts)
    std::vector<std::string> items;   // combo choices; table headings
    std::vector<int> column_widths;   // table columns, in characters of the table's font
    bool multiple_selection = false;  // tables
    QByteArray picture;               // PNG/JPEG data of an image
    std::string caption;              // a box's caption above its content (Roboto 8, centred)
    Frame frame = Frame::none;        // a box's frame
    int padding = 0;                  // a box's inner margin in pixels
    int margin = 0;                   // outer margin on every side, in pixels
    bool fill = false;                // a button as wide as the row or box that holds it
    bool click_focus = false;         // a display a click puts the cursor in (else the focus stays put)
    Layout children;                  // a box's rows
};

// Options of the builders by name: ui::input({.key = keys::items::value, .width_characters = 30}).
// Every option has a default, so a call site names only what it sets.
struct InputOptions {
    Key key{};
    int width_characters = 0;
    bool masked = false;  // every character shown as "●"
    bool events = false;  // raises its key whenever the user edits it
    std::string text{};
};
struct DisplayOptions {
    Key key{};
    int width_characters = 0;
    std::string text{};
    std::string background = colour_grey28;
    // A click leaves the focus where it was, so that the next keys go to the window's main input (a scanner
    // in the Store); with click_focus it puts the cursor in the display, so that a key typed there reaches
    // it and the window can drop it (the Stats, whose main input holds a highlighted total).
    bool click_focus = false;
};
struct ButtonOptions {
    std::string label{};
    Key key{};
    Font font{"Roboto", 13, true};
    int width_characters = 0;  // 0: as wide as its label
    bool fill = false;         // as wide as the row or box that holds it
};
struct ComboOptions {
    Key key{};
    std::vector<std::string> items{};  // may be empty; set_items changes them later
    std::string initial{};             // one of the items, or empty for the first
    int width_characters = 0;
};
struct TableOptions {
    Key key{};
    std::vector<std::string> headings{};
    std::vector<int> column_widths{};  // in characters of the table's font
    int visible_rows = 0;
    double font_points = 8;
    bool multiple_selection = false;  // Ctrl- and Shift-clicks highlight more than one row
    int row_padding = 6;              // pixels a row adds to its font's line height
    int height_pixels = 0;            // the whole table's height, shared by its rows; 0: rows give it
};
struct MultilineOptions {
    Key key{};
    std::string text{};
    int width_characters = 0;
    int height_lines = 0;
};
struct BoxOptions {
    Size size{};  // zero: as large as its content
    Layout children{};
    std::string caption{};  // Roboto 8, centred above the rows
    Frame frame = Frame::none;
    std::string background{};
    int padding = 0;  // inner margin on every side, in pixels
};
struct TextOptions {
    std::string text{};
    Font font{};
    Key key{};
    int width = 0;  // pixels, the text at its left; 0: as wide as the text, centred
};
struct ImageOptions {
    Key key{};
    QByteArray picture{};
    Size size{};  // zero: the picture's own size
};

// Layout builders. A row's elements start at its left edge; centred() puts stretching space on both sides.
ElementRow vertical_gap(int pixels);  // an empty row of that height
ElementRow centred(ElementRow elements);
Element gap(int width, int height = 1);
Element stretch();
Element heading(const std::string& text);     // Roboto 19 bold
Element subheading(const std::string& text);  // Roboto 12 bold
// icon_info with an instant tooltip, 5 px either side; the tooltip in the font of the label beside it.
Element info_marker(const std::string& tooltip, const Font& label_font = {});
Element with_margin(Element element, int pixels);  // space on every side of the element

Element input(const InputOptions& options);
Element display(const DisplayOptions& options);
Element button(const ButtonOptions& options);
Element combo(const ComboOptions& options);
Element table(const TableOptions& options);
Element multiline(const MultilineOptions& options);
Element box(const BoxOptions& options);
Element text(const TextOptions& options);
Element image(const ImageOptions& options);
// A plain text in the default font. A template only so that ui::text({.text = ...}) picks the builder above.
template <typename Text>
requires std::convertible_to<const Text&, std::string> Element text(const Text& content) {
    return text(TextOptions{.text = content});
}

QFont qt_font(const Font& font);  // pixel size = round(points x 4.2)
// A font family the first window may not need: registered by `load` when a window first asks for it, so
// that a start-up whose first window shows none of it does not load it.
void load_font_when_first_used(const std::string& family, std::function<void()> load);

QByteArray picture_data(std::string_view picture_name);  // an embedded picture's bytes
QString to_qstring(std::string_view text);
std::string to_string(const QString& text);

// What a table shows, made when the view asks: its number of rows and one cell's text by the row's index
// among them and the column. The function reads rows the window keeps for as long as the table shows them.
struct TableCells {
    std::size_t rows = 0;
    std::function<std::string(std::size_t row, std::size_t column)> text;
    // A row's background by the same index, as a colour name; empty, or no function: the table's own.
    std::function<std::string(std::size_t row)> background{};
};

// "Tuckbook v1.9.9 - Store"
std::string main_title(const std::string& window_name);

class Window {
  public:
    Window(const std::string& title, std::optional<Size> size, const Layout& layout);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The two-phase loop: the first read returns no_event at once; after wait_from_now_on() every read
    // waits until the window's own queue holds an event.
    Event read();
    Event read_without_waiting();  // what clear_events uses
    bool first_pass() const { return !waiting_; }
    void wait_from_now_on() { waiting_ = true; }
    // From now on a waiting read gives idle_timeout once the idle limit in force has passed.
    void time_out_when_idle() { times_out_ = true; }

    void bind(Qt::Key key, Event event);
    void close();
    bool is_closed() const { return closed_; }

    std::string title() const;
    Size size() const;
    // The frame's top-left corner, in the window's own pixels; the whole frame stays on the display.
    void move_to(int x, int y);

    // Elements by key.
    bool has(Key key) const;
    QWidget* widget(Key key) const;      // throws std::out_of_range for an unknown key
    std::string text_of(Key key) const;  // inputs, displays, texts, combos (current choice)
    // Raises no event. A combo takes only one of its items, or "" for no choice; any other text throws
    // std::invalid_argument.
    void set_text(Key key, const std::string& text);
    // A combo's choices. The current choice stays when it is among the new items; otherwise the first is
    // chosen (none when the list is empty). Raises no event.
    void set_items(Key key, const std::vector<std::string>& items);
    std::vector<std::string> items_of(Key key) const;
    // Two elements may share one place in a layout with only one of them visible.
    void set_visible(Key key, bool visible);
    bool is_visible(Key key) const;  // false once hidden, whether or not the window shows
    void set_background(Key key, const std::string& colour);
    std::string background_of(Key key) const;  // the colour name last set
    void focus(Key key);                       // the cursor at the end, nothing highlighted
    void highlight_text(Key key);              // the focus, and the field's whole text highlighted
    Key focused_key() const;                   // none when no keyed element has the focus
    void set_picture(Key key, const QByteArray& picture);
    QByteArray picture_of(Key key) const;
    void clear_highlight(Key key);               // combos: no text left highlighted after a pick
    std::vector<std::string> all_texts() const;  // every text element's text (tests read popups by it)

    // Tables. Rows are texts, one per column. The table keeps the cells it was given and may show only
    // some of them, by their indices; rows are then counted as shown. Clicks, and every change of the
    // highlight the window or the user makes, raise the table's key; so does a click that changes nothing.
    void set_table_rows(Key key, const std::vector<std::vector<std::string>>& rows);
    void show_table_rows(Key key, const std::vector<std::size_t>& indices);  // ascending
    // One row's cells, by its index among all the rows; the highlight and what is shown stay.
    void set_table_row(Key key, std::size_t index, const std::vector<std::string>& cells);
    void show_all_table_rows(Key key);
    // Rows given as cells made on demand: nothing is kept but the function, and a cell's text is made only
    // when it is drawn or read. After the window changes one of its own rows, the row is drawn again.
    void set_table_cells(Key key, TableCells cells);
    void redraw_table_row(Key key, std::size_t index);
    std::vector<std::vector<std::string>> table_rows(Key key) const;  // as shown
    std::vector<int> selected_rows(Key key) const;                    // ascending
    void select_rows(Key key, const std::vector<int>& rows);          // raises the selection event
    void clear_selection(Key key);                                    // raises it too when it changes
    void scroll_table_to_fraction(Key key, double fraction);
    int table_top_row(Key key) const;  // the first visible row
    int table_row_count(Key key) const;

    // Used by the framework and the test driver.
    QDialog* dialog() const;
    // The window on the display: the dialog, or the frame that shows it scaled down on a small display.
    QWidget* top_level() const;
    void push_event(Event event);
    const std::map<std::pair<int, int>, Event>& bindings() const { return bindings_; }
    // Another writer changed what windows show: the next waiting read that finds the queue empty gives
    // books_changed (ui/outside_changes.h), once.
    void mark_outside_change() { outside_change_ = !closed_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::deque<Event> events_;
    std::map<std::pair<int, int>, Event> bindings_;  // (key, modifiers) -> event
    bool waiting_ = false;
    bool times_out_ = false;
    bool shown_ = false;
    bool closed_ = false;
    bool outside_change_ = false;
    friend struct WindowAccess;
};

// The window that takes input now (the newest open one), or nullptr.
Window* top_window();

// What the test seam throws when a script cannot go on (a file dialog it gave no answer, a check that
// failed): the test driver's failure.
struct ScriptFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Called whenever a waiting read is about to block on an empty queue; the test driver sets it.
using WaitHook = void (*)(Window& window);
void set_wait_hook(WaitHook hook);
WaitHook wait_hook();

// The display, asked afresh each time; the test driver may answer instead of the system.
struct DisplayDimensions {
    int width;
    int height;
};
void set_display_dimensions_override(std::optional<DisplayDimensions> dimensions);

// File dialogs; the test driver answers them with paths (an empty text means cancelled).
std::string get_open_file_path(const std::string& title, const std::string& start_folder,
                               const std::string& file_types);
std::string get_save_file_path(const std::string& title, const std::string& start_folder,
                               const std::string& file_types, const std::string& default_extension);
void push_file_dialog_answer(const std::string& path);
// What the test driver checks: answers not yet taken, and every request made while it answers.
struct FileDialogRequest {
    std::string title;
    std::string start_folder;
    std::string file_types;
    bool operator==(const FileDialogRequest&) const = default;
};
std::size_t unused_file_dialog_answers();
void clear_file_dialog_answers();
std::vector<FileDialogRequest> take_file_dialog_requests();

}  // namespace ui

// Shared window functions.
void move_window_center(ui::Window& window);
// The end of a window's first pass, once its keys are bound and its focus set: centred, waiting, "pop".
void finish_first_pass(ui::Window& window);
ui::DisplayDimensions get_display_dimensions();
void clear_events(ui::Window& window);
void append_triggers(std::vector<names::Trigger>& triggers, names::Trigger trigger);
std::string get_version();
