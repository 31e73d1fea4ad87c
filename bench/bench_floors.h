// The floor a table window is measured against: the fastest honest program that shows the same table.
// - SQLite opened as the program opens it (read-write, SQLITE_OPEN_NOMUTEX), kept open with its statements
//   for the process's life as the program keeps its connection, and read in the stored order with only the
//   columns the table shows.
// - Flat cells: numbers in flat arrays, every text in one buffer with offsets, all reserved up front from
//   the table's largest rowid (one step down its b-tree) and the first rows' text length.
// - The rows' order made as the window's (the newest first, by ID, by the lower-cased names) with an array
//   of row numbers, and only when the rows are not in that order already.
// - A plain QTableView with the window's own table measured from the real window (TableShape): its place
//   and size in a dialog of the window's size, its fonts (Roboto Mono at the table's size, the program's
//   fonts loaded on both sides), column widths, row height and headings, stripes and their white text;
//   headers set up before the model, whose rows come in one reset.
// - A cell's text made only when the view asks for it. The clock stops once the table has been painted.
#pragma once

#include <sqlite3.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <locale.h>
#include <unistd.h>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench {

// How the table shows a column's value.
enum class FloorShown {
    number,         // an integer in digits
    text,           // a text as stored
    money,          // an amount as money text: "$1,234.50", "-$5.00"
    flag,           // "True" for any non-zero number, otherwise "False"
    marked_text,    // a missing text as "-"
    marked_number,  // a missing integer as "-"
    marked_money,   // a missing amount as "-"
};

struct FloorColumn {
    const char* name;  // the database column
    FloorShown shown;
};

// The order the window shows its rows in.
enum class FloorOrder {
    stored,        // by rowid
    newest_first,  // by rowid, the last first
    by_number,     // by the first integer column (the ID), stable
    by_names,      // by the first three text columns lower-cased, stable
};

// What a window's table shows: its columns, in the table's order, from one database table.
struct FloorTable {
    const char* table;
    std::vector<FloorColumn> columns;
    FloorOrder order = FloorOrder::stored;
};

// The window's table as measured in the real window, which the floor copies.
struct TableShape {
    int window_width = 0;
    int window_height = 0;
    QRect table;  // in the window's own coordinates
    QFont font;
    QFont header_font;
    int row_height = 0;
    std::vector<int> column_widths;
    QStringList headings;

    bool valid() const { return window_width > 0 && table.isValid() && !column_widths.empty(); }

    // One value a line, for a floor that runs in a process of its own.
    std::string to_text() const {
        std::ostringstream text;
        text << window_width << ' ' << window_height << '\n'
             << table.x() << ' ' << table.y() << ' ' << table.width() << ' ' << table.height() << '\n'
             << font.toString().toStdString() << '\n'
             << header_font.toString().toStdString() << '\n'
             << row_height << '\n'
             << column_widths.size();
        for (const int width : column_widths) {
            text << ' ' << width;
        }
        text << '\n';
        for (const QString& heading : headings) {
            text << heading.toStdString() << '\n';
        }
        return text.str();
    }
    static TableShape from_text(const std::string& written) {
        std::istringstream text(written);
        TableShape shape;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        std::size_t columns = 0;
        std::string line;
        text >> shape.window_width >> shape.window_height >> x >> y >> width >> height;
        std::getline(text, line);
        std::getline(text, line);
        shape.font.fromString(QString::fromStdString(line));
        std::getline(text, line);
        shape.header_font.fromString(QString::fromStdString(line));
        text >> shape.row_height >> columns;
        shape.column_widths.resize(columns);
        for (int& column_width : shape.column_widths) {
            text >> column_width;
        }
        std::getline(text, line);
        for (std::size_t heading = 0; heading < columns && std::getline(text, line); ++heading) {
            shape.headings << QString::fromStdString(line);
        }
        shape.table = QRect(x, y, width, height);
        if (!text || !shape.valid() || shape.headings.size() != static_cast<qsizetype>(columns)) {
            throw std::runtime_error("the table's shape cannot be read");
        }
        return shape;
    }
};

// The rows as flat cells. Each column has a slot in the array of its kind.
struct FlatCells {
    std::size_t rows = 0;
    std::size_t integer_columns = 0;
    std::size_t amount_columns = 0;
    std::size_t text_columns = 0;
    std::vector<std::int64_t> integers;       // row after row
    std::vector<double> amounts;              // row after row
    std::vector<std::uint32_t> text_offsets;  // where each text begins, row after row, and the end
    std::string text;                         // every text, one after another
    std::vector<std::uint8_t> missing;        // row after row, one a column; empty when none may be missing
    std::vector<std::uint32_t> order;         // the shown row's stored row; empty: as stored
    bool newest_first = false;

    std::size_t stored_row(std::size_t shown) const {
        if (!order.empty()) {
            return order[shown];
        }
        return newest_first ? rows - 1 - shown : shown;
    }
    std::string_view text_at(std::size_t row, std::size_t slot) const {
        const std::size_t cell = row * text_columns + slot;
        return std::string_view(text).substr(text_offsets[cell], text_offsets[cell + 1] - text_offsets[cell]);
    }
};

// Where each column of a floor's table lives among the flat cells.
struct FloorSlots {
    std::vector<std::size_t> slot;  // by column
    std::size_t integers = 0;
    std::size_t amounts = 0;
    std::size_t texts = 0;
    bool any_missing = false;

    explicit FloorSlots(const FloorTable& floor_table) {
        for (const FloorColumn& column : floor_table.columns) {
            switch (column.shown) {
                case FloorShown::number:
                case FloorShown::flag:
                case FloorShown::marked_number:
                    slot.push_back(integers++);
                    break;
                case FloorShown::money:
                case FloorShown::marked_money:
                    slot.push_back(amounts++);
                    break;
                case FloorShown::text:
                case FloorShown::marked_text:
                    slot.push_back(texts++);
                    break;
            }
            any_missing = any_missing || column.shown == FloorShown::marked_text ||
                          column.shown == FloorShown::marked_number || column.shown == FloorShown::marked_money;
        }
    }
};

// The floor's connections, one a database file, and their statements, kept for the process's life as the
// program keeps its own.
class FloorDatabase {
  public:
    explicit FloorDatabase(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            const std::string message = sqlite3_errmsg(database_);
            sqlite3_close(database_);
            throw std::runtime_error(path + ": " + message);
        }
    }
    ~FloorDatabase() {
        for (auto& [sql, statement] : statements_) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(database_);
    }
    FloorDatabase(const FloorDatabase&) = delete;
    FloorDatabase& operator=(const FloorDatabase&) = delete;

    sqlite3_stmt* statement(const std::string& sql) {
        sqlite3_stmt*& statement = statements_[sql];
        if (statement == nullptr &&
            sqlite3_prepare_v3(database_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
                SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(database_));
        }
        return statement;
    }

    // The connection to Data/Database.db in the working directory.
    static FloorDatabase& here() {
        static std::map<std::string, std::unique_ptr<FloorDatabase>> databases;
        char folder[4096];
        if (getcwd(folder, sizeof folder) == nullptr) {
            throw std::runtime_error("the working directory cannot be read");
        }
        const std::string path = std::string(folder) + "/Data/Database.db";
        std::unique_ptr<FloorDatabase>& database = databases[path];
        if (!database) {
            database = std::make_unique<FloorDatabase>(path);
        }
        return *database;
    }

  private:
    sqlite3* database_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

// Names lower-cased: ASCII letters at once, a name with any other character by its Unicode lower case.
class NameLowering {
  public:
    NameLowering() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {}
    ~NameLowering() {
        if (locale_ != locale_t{}) {
            freelocale(locale_);
        }
    }
    NameLowering(const NameLowering&) = delete;
    NameLowering& operator=(const NameLowering&) = delete;

    void append_lowered(std::string& out, std::string_view text) const {
        bool ascii = true;
        for (const char character : text) {
            ascii = ascii && static_cast<unsigned char>(character) < 0x80;
        }
        if (!ascii) {
            append_unicode_lowered(out, text);
            return;
        }
        for (const char character : text) {
            out.push_back(character >= 'A' && character <= 'Z' ? static_cast<char>(character + 32) : character);
        }
    }

  private:
    void append_unicode_lowered(std::string& out, std::string_view text) const {
        const locale_t previous = uselocale(locale_);
        mbstate_t state{};
        std::size_t at = 0;
        while (at < text.size()) {
            wchar_t character = 0;
            const std::size_t length = mbrtowc(&character, text.data() + at, text.size() - at, &state);
            if (length == 0 || length > text.size() - at) {
                out.append(text.substr(at));
                break;
            }
            char bytes[MB_LEN_MAX];
            mbstate_t written_state{};
            const std::size_t written =
                wcrtomb(bytes, static_cast<wchar_t>(towlower(static_cast<wint_t>(character))), &written_state);
            out.append(bytes, written == static_cast<std::size_t>(-1) ? 0 : written);
            at += length;
        }
        uselocale(previous);
    }

    locale_t locale_;
};

// The rows' order as the window shows them, made only when the stored order is not it already.
inline void order_floor_cells(FlatCells& cells, const FloorTable& floor_table) {
    if (floor_table.order == FloorOrder::newest_first) {
        cells.newest_first = true;
        return;
    }
    if (floor_table.order == FloorOrder::stored || cells.rows < 2) {
        return;
    }
    std::vector<std::uint32_t> order(cells.rows);
    for (std::uint32_t row = 0; row < order.size(); ++row) {
        order[row] = row;
    }
    if (floor_table.order == FloorOrder::by_number) {
        const std::int64_t* numbers = cells.integers.data();
        const std::size_t width = cells.integer_columns;
        const auto before = [numbers, width](std::uint32_t a, std::uint32_t b) {
            return numbers[a * width] < numbers[b * width];
        };
        if (!std::is_sorted(order.begin(), order.end(), before)) {
            std::stable_sort(order.begin(), order.end(), before);
            cells.order = std::move(order);
        }
        return;
    }
    // By the names: each row's key is its three names lower-cased, each ended by a zero byte (which sorts
    // before every character), in one buffer; ties keep the stored order.
    const NameLowering lowering;
    std::string keys;
    keys.reserve(cells.text.size() + cells.rows * 3);
    std::vector<std::uint32_t> key_offsets;
    key_offsets.reserve(cells.rows + 1);
    for (std::size_t row = 0; row < cells.rows; ++row) {
        key_offsets.push_back(static_cast<std::uint32_t>(keys.size()));
        for (std::size_t slot = 0; slot < 3 && slot < cells.text_columns; ++slot) {
            lowering.append_lowered(keys, cells.text_at(row, slot));
            keys.push_back('\0');
        }
    }
    key_offsets.push_back(static_cast<std::uint32_t>(keys.size()));
    const auto key = [&keys, &key_offsets](std::uint32_t row) {
        return std::string_view(keys).substr(key_offsets[row], key_offsets[row + 1] - key_offsets[row]);
    };
    const auto before = [&key](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); };
    if (!std::is_sorted(order.begin(), order.end(), before)) {
        std::stable_sort(order.begin(), order.end(), before);
        cells.order = std::move(order);
    }
}

// Every row of the floor's table as flat cells, in the window's order.
inline FlatCells read_floor_cells(const FloorTable& floor_table) {
    const FloorSlots places(floor_table);
    FloorDatabase& database = FloorDatabase::here();
    const std::string table = std::string("\"") + floor_table.table + "\"";
    sqlite3_stmt* largest = database.statement("SELECT max(rowid) FROM " + table);
    std::size_t expected = 0;
    if (sqlite3_step(largest) == SQLITE_ROW) {
        expected = static_cast<std::size_t>(std::max<sqlite3_int64>(0, sqlite3_column_int64(largest, 0)));
    }
    sqlite3_reset(largest);

    std::string sql = "SELECT ";
    for (std::size_t column = 0; column < floor_table.columns.size(); ++column) {
        sql += (column == 0 ? "\"" : ", \"") + std::string(floor_table.columns[column].name) + "\"";
    }
    sqlite3_stmt* statement = database.statement(sql + " FROM " + table + " ORDER BY rowid");

    FlatCells cells;
    cells.integer_columns = places.integers;
    cells.amount_columns = places.amounts;
    cells.text_columns = places.texts;
    cells.integers.reserve(expected * places.integers);
    cells.amounts.reserve(expected * places.amounts);
    cells.text_offsets.reserve(expected * places.texts + 1);
    if (places.any_missing) {
        cells.missing.reserve(expected * floor_table.columns.size());
    }
    constexpr std::size_t sampled_rows = 1024;  // their texts tell how large the buffer must be
    const int columns = static_cast<int>(floor_table.columns.size());
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column) {
            const bool missing = sqlite3_column_type(statement, column) == SQLITE_NULL;
            if (places.any_missing) {
                cells.missing.push_back(missing ? 1 : 0);
            }
            switch (floor_table.columns[static_cast<std::size_t>(column)].shown) {
                case FloorShown::number:
                case FloorShown::flag:
                case FloorShown::marked_number:
                    cells.integers.push_back(sqlite3_column_int64(statement, column));
                    break;
                case FloorShown::money:
                case FloorShown::marked_money:
                    cells.amounts.push_back(sqlite3_column_double(statement, column));
                    break;
                case FloorShown::text:
                case FloorShown::marked_text: {
                    cells.text_offsets.push_back(static_cast<std::uint32_t>(cells.text.size()));
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                    if (text != nullptr) {
                        cells.text.append(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
                    }
                    break;
                }
            }
        }
        if (++cells.rows == sampled_rows && expected > sampled_rows) {
            cells.text.reserve(cells.text.size() / sampled_rows * expected * 11 / 10);
        }
    }
    sqlite3_reset(statement);
    cells.text_offsets.push_back(static_cast<std::uint32_t>(cells.text.size()));
    if (cells.text.size() > UINT32_MAX) {
        throw std::runtime_error("the floor's texts outgrow their offsets");
    }
    order_floor_cells(cells, floor_table);
    return cells;
}

// "$1,234.50", "-$5.00": the amount rounded to cents, thousands separated.
inline QString floor_money_text(double amount) {
    char digits[64];
    const int length = std::snprintf(digits, sizeof digits, "%.2f", std::fabs(amount));
    const bool negative = amount < 0 && std::strcmp(digits, "0.00") != 0;
    char text[96];
    int at = 0;
    if (negative) {
        text[at++] = '-';
    }
    text[at++] = '$';
    const int whole = length - 3;
    for (int digit = 0; digit < whole; ++digit) {
        if (digit > 0 && (whole - digit) % 3 == 0) {
            text[at++] = ',';
        }
        text[at++] = digits[digit];
    }
    std::memcpy(text + at, digits + whole, 3);
    at += 3;
    return QString::fromLatin1(text, at);
}

class FloorModel : public QAbstractTableModel {
  public:
    FloorModel(const FloorTable& floor_table, QStringList headings, QObject* parent)
        : QAbstractTableModel(parent), table_(floor_table), slots_(floor_table), headings_(std::move(headings)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(cells_.rows);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(table_.columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        }
        if (role == Qt::ForegroundRole) {
            // The stripes' text is white, as the window draws it.
            return index.row() % 2 == 1 ? QVariant(QColor(Qt::white)) : QVariant();
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        return text(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headings_.size()) {
            return headings_[section];
        }
        return {};
    }
    void set_cells(FlatCells cells) {
        beginResetModel();
        cells_ = std::move(cells);
        endResetModel();
    }
    QString text(int shown_row, int column_index) const {
        const std::size_t row = cells_.stored_row(static_cast<std::size_t>(shown_row));
        const auto column = static_cast<std::size_t>(column_index);
        const std::size_t slot = slots_.slot[column];
        if (!cells_.missing.empty() && cells_.missing[row * table_.columns.size() + column] != 0) {
            return QStringLiteral("-");
        }
        switch (table_.columns[column].shown) {
            case FloorShown::number:
            case FloorShown::marked_number:
                return QString::number(cells_.integers[row * cells_.integer_columns + slot]);
            case FloorShown::flag:
                return cells_.integers[row * cells_.integer_columns + slot] != 0 ? QStringLiteral("True")
                                                                                 : QStringLiteral("False");
            case FloorShown::money:
            case FloorShown::marked_money:
                return floor_money_text(cells_.amounts[row * cells_.amount_columns + slot]);
            case FloorShown::text:
            case FloorShown::marked_text: {
                const std::string_view text = cells_.text_at(row, slot);
                return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            }
        }
        return {};
    }

  private:
    FloorTable table_;
    FloorSlots slots_;
    QStringList headings_;
    FlatCells cells_;
};

// Counts the paints of every table's rows in the process: a window is open once its table is painted.
class TablePaints : public QObject {
  public:
    static TablePaints& watch() {
        static TablePaints* paints = [] {
            auto* watcher = new TablePaints;
            QCoreApplication::instance()->installEventFilter(watcher);
            return watcher;
        }();
        return *paints;
    }
    int count = 0;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && object->parent() != nullptr) {
            if (auto* view = qobject_cast<QTableView*>(object->parent());
                view != nullptr && view->viewport() == object) {
                ++count;
            }
        }
        return false;
    }
};

// A dialog of the window's size holding the plain table where the window has its table. The headers and
// the widths are set while the model is empty; rows come later, in one reset.
class FloorWindow {
  public:
    FloorWindow(const FloorTable& floor_table, const TableShape& shape) {
        dialog_.resize(shape.window_width, shape.window_height);
        view_ = new QTableView(&dialog_);
        view_->setFont(shape.font);
        view_->horizontalHeader()->setFont(shape.header_font);
        view_->verticalHeader()->hide();
        view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view_->verticalHeader()->setDefaultSectionSize(shape.row_height);
        view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setWordWrap(false);
        view_->setAlternatingRowColors(true);
        QPalette palette = view_->palette();
        palette.setColor(QPalette::AlternateBase, QColor(0x46, 0x59, 0x74));
        view_->setPalette(palette);
        model_ = new FloorModel(floor_table, shape.headings, view_);
        view_->setModel(model_);
        for (std::size_t column = 0; column < shape.column_widths.size(); ++column) {
            view_->setColumnWidth(static_cast<int>(column), shape.column_widths[column]);
        }
        view_->setGeometry(shape.table);
    }
    // Shown, and every event handled until the table has been painted.
    void show_until_painted() {
        TablePaints& paints = TablePaints::watch();
        const int before = paints.count;
        dialog_.show();
        dialog_.activateWindow();
        QCoreApplication::processEvents();
        for (int round = 0; paints.count == before && round < 1000; ++round) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        if (paints.count == before) {
            throw std::runtime_error("the floor's table was never painted");
        }
    }
    QDialog& dialog() { return dialog_; }
    QTableView& view() { return *view_; }
    FloorModel& model() { return *model_; }

  private:
    QDialog dialog_;
    QTableView* view_ = nullptr;
    FloorModel* model_ = nullptr;
};

struct FloorTimes {
    double open_seconds = 0;
    double close_seconds = 0;
};

// One opening and closing of the floor. `shown` receives the first shown rows' texts, for the check that
// the floor shows what the window shows.
inline FloorTimes run_table_floor(const FloorTable& floor_table, const TableShape& shape,
                                  std::vector<std::vector<std::string>>* shown = nullptr) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto window = std::make_unique<FloorWindow>(floor_table, shape);
    window->model().set_cells(read_floor_cells(floor_table));
    window->show_until_painted();
    const Clock::time_point opened = Clock::now();
    if (shown != nullptr) {
        shown->clear();
        const int rows = std::min(window->model().rowCount(), 12);
        for (int row = 0; row < rows; ++row) {
            std::vector<std::string>& texts = shown->emplace_back();
            for (int column = 0; column < window->model().columnCount(); ++column) {
                texts.push_back(window->model().text(row, column).toStdString());
            }
        }
    }
    window.reset();
    QCoreApplication::processEvents();
    const Clock::time_point closed = Clock::now();
    return {std::chrono::duration<double>(opened - start).count(),
            std::chrono::duration<double>(closed - opened).count()};
}

// The floor kept open: for a Save that reads a list again, its rows read afresh into the model and
// repainted; for highlighting, the plain view's own selection of whole rows.
class ReloadFloor {
  public:
    ReloadFloor(const FloorTable& floor_table, const TableShape& shape) : table_(floor_table), window_(floor_table, shape) {
        window_.view().setSelectionBehavior(QAbstractItemView::SelectRows);
        window_.view().setSelectionMode(QAbstractItemView::ExtendedSelection);
        reload();
        window_.show_until_painted();
    }

    // Seconds from the read to the repaint.
    double reload() {
        const auto start = std::chrono::steady_clock::now();
        window_.model().set_cells(read_floor_cells(table_));
        window_.view().viewport()->repaint();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    QTableView& view() { return window_.view(); }

  private:
    FloorTable table_;
    FloorWindow window_;
};

inline double median_of(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace bench
