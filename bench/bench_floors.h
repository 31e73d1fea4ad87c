// The floor a table window's opening and closing are measured against, built in the same benchmark program
// and run beside the window in every iteration: the same rows read by bare SQLite into plain values, a
// plain QTableView over a minimal model that makes a cell's text only when the view asks for it, in a
// dialog of the window's size in the program's font, shown and painted; then closed and freed.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QHeaderView>
#include <QString>
#include <QTableView>
#include <QVBoxLayout>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace bench {

struct TableFloor {
    const char* sql;        // the rows and columns the window reads, in its order
    int shown_columns = 0;  // the first ones of them the table shows
    int width = 0;          // the window's size
    int height = 0;
};

using FloorValue = std::variant<std::monostate, std::int64_t, double, std::string>;

class FloorModel : public QAbstractTableModel {
  public:
    FloorModel(std::vector<FloorValue> values, int columns, int shown_columns)
        : values_(std::move(values)), columns_(columns), shown_columns_(shown_columns) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(values_.size() / static_cast<std::size_t>(columns_));
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : shown_columns_; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        const FloorValue& value =
            values_[static_cast<std::size_t>(index.row()) * static_cast<std::size_t>(columns_) +
                    static_cast<std::size_t>(index.column())];
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            return QString::number(*number);
        }
        if (const auto* amount = std::get_if<double>(&value)) {
            return QStringLiteral("$") + QString::number(*amount, 'f', 2);
        }
        if (const auto* text = std::get_if<std::string>(&value)) {
            return QString::fromStdString(*text);
        }
        return QStringLiteral("-");
    }

  private:
    std::vector<FloorValue> values_;  // row after row
    int columns_;
    int shown_columns_;
};

// Every row of the query as plain values, on a bare read-only connection.
inline std::vector<FloorValue> read_floor_values(const char* sql, int& columns) {
    sqlite3* database = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2("Data/Database.db", &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(database);
        sqlite3_close(database);
        throw std::runtime_error(message);
    }
    columns = sqlite3_column_count(statement);
    std::vector<FloorValue> values;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column) {
            switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER:
                    values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
                    break;
                case SQLITE_FLOAT:
                    values.emplace_back(sqlite3_column_double(statement, column));
                    break;
                case SQLITE_TEXT:
                    values.emplace_back(std::string(
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
                    break;
                default:
                    values.emplace_back();
            }
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return values;
}

struct FloorTimes {
    double open_seconds = 0;
    double close_seconds = 0;
};

// One opening and closing of the floor.
inline FloorTimes run_table_floor(const TableFloor& floor) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto* dialog = new QDialog;
    int columns = 0;
    std::vector<FloorValue> values = read_floor_values(floor.sql, columns);
    auto* view = new QTableView;
    const QFont font(QStringLiteral("Roboto"), 12);
    view->setFont(font);
    auto* model = new FloorModel(std::move(values), columns, floor.shown_columns);
    model->setParent(view);
    view->setModel(model);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(view);
    dialog->resize(floor.width, floor.height);
    dialog->show();
    dialog->activateWindow();
    QCoreApplication::processEvents();
    const Clock::time_point shown = Clock::now();
    dialog->hide();
    delete dialog;
    QCoreApplication::processEvents();
    const Clock::time_point closed = Clock::now();
    return {std::chrono::duration<double>(shown - start).count(),
            std::chrono::duration<double>(closed - shown).count()};
}

// The floor kept open: for a Save that reads a list again, its rows read afresh into a new model and
// repainted; for highlighting, the plain view's own selection of whole rows.
class ReloadFloor {
  public:
    explicit ReloadFloor(const TableFloor& floor) : floor_(floor) {
        auto* layout = new QVBoxLayout(&dialog_);
        view_.setFont(QFont(QStringLiteral("Roboto"), 12));
        view_.verticalHeader()->hide();
        view_.setSelectionBehavior(QAbstractItemView::SelectRows);
        view_.setSelectionMode(QAbstractItemView::ExtendedSelection);
        layout->addWidget(&view_);
        dialog_.resize(floor.width, floor.height);
        reload();
        dialog_.show();
        QCoreApplication::processEvents();
    }
    ~ReloadFloor() = default;
    ReloadFloor(const ReloadFloor&) = delete;
    ReloadFloor& operator=(const ReloadFloor&) = delete;

    // Seconds from the read to the repaint.
    double reload() {
        const auto start = std::chrono::steady_clock::now();
        int columns = 0;
        std::vector<FloorValue> values = read_floor_values(floor_.sql, columns);
        auto model = std::make_unique<FloorModel>(std::move(values), columns, floor_.shown_columns);
        view_.setModel(model.get());
        model_ = std::move(model);
        view_.viewport()->repaint();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    QTableView& view() { return view_; }

  private:
    TableFloor floor_;
    std::unique_ptr<FloorModel> model_;  // freed after the view that shows it
    QDialog dialog_;
    QTableView view_;
};

// The counters every opening benchmark prints beside its own time: the floor's opening and closing, the
// window's closing, and the ratios the goals are set in.
struct OpenCloseSums {
    double open = 0;
    double close = 0;
    double floor_open = 0;
    double floor_close = 0;

    void report(benchmark::State& state) const {
        const double iterations = static_cast<double>(state.iterations());
        state.counters["open_ms"] = open / iterations * 1e3;
        state.counters["floor_ms"] = floor_open / iterations * 1e3;
        state.counters["ratio"] = open / floor_open;
        state.counters["close_ms"] = close / iterations * 1e3;
        state.counters["floor_close_ms"] = floor_close / iterations * 1e3;
        state.counters["close_ratio"] = close / floor_close;
    }
};

}  // namespace bench
