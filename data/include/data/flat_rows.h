// Rows kept flat for the long lists the windows show: a list of a million rows as Rows is a vector and a
// 40-byte variant per value, each allocated on its own, and reading, keeping and freeing them cost more
// than SQLite's own stepping. Here every number lives in one array, every text in one buffer, each column
// of the kind its table stores there; a value of another kind (a missing one, or an unusual one written by
// hand) is marked and kept aside, so that value() still gives back exactly what the database held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/data.h"

class Statement;

// What a column usually holds: a whole number, an amount, or a text.
enum class CellKind : std::uint8_t { whole_number, amount, text };

class FlatRows {
  public:
    FlatRows() = default;
    explicit FlatRows(std::span<const CellKind> kinds);

    std::size_t size() const noexcept { return rows_; }
    bool empty() const noexcept { return rows_ == 0; }
    std::size_t columns() const noexcept { return kinds_.size(); }
    CellKind kind(std::size_t column) const { return kinds_[column]; }

    // Room for this many rows and text bytes, so that a long read grows no array.
    void reserve(std::size_t rows, std::size_t text_bytes);
    // The statement's current row, one value a column, in the columns' order; a row given, the same. Each
    // comes after the rows there are.
    void append(const Statement& statement);
    void append(const Row& row);

    // Rows are counted in their order (see set_order). A value as the database held it:
    Value value(std::size_t row, std::size_t column) const;
    Row row(std::size_t row) const;
    Rows to_rows() const;
    // A cell of its column's own kind read directly; any other (missing, unusual) is not. A whole number
    // or an amount of another kind reads 0; a text reads as it is wherever it is kept, and any other value
    // as an empty text.
    bool holds_kind(std::size_t row, std::size_t column) const { return of_kind(stored(row), column); }
    std::int64_t whole_number(std::size_t row, std::size_t column) const;
    double amount(std::size_t row, std::size_t column) const;
    std::string_view text(std::size_t row, std::size_t column) const;
    // Whether the cell holds this value, compared without making a copy of the cell.
    bool holds(std::size_t row, std::size_t column, const Value& value) const;

    // One value replaced where it stands.
    void set_value(std::size_t row, std::size_t column, const Value& value);
    // The rows put in the order of `order` (each row's place now, every one once): only a list of row
    // numbers changes, no row is moved or copied.
    void set_order(std::vector<std::uint32_t> order);
    // The row at `from` taken out and put back at `to`, counted among the others.
    void move_row(std::size_t from, std::size_t to);

    friend bool operator==(const FlatRows& left, const FlatRows& right) {
        return left.kinds_ == right.kinds_ && left.to_rows() == right.to_rows();
    }

  private:
    enum Mark : std::uint8_t { of_kind_mark = 0, none_mark = 1, aside_mark = 2 };
    // Cells are kept by their stored row: the order it was appended in.
    std::size_t stored(std::size_t row) const { return order_.empty() ? row : order_[row]; }
    std::size_t cell(std::size_t stored_row, std::size_t column) const {
        return stored_row * kinds_.size() + column;
    }
    bool of_kind(std::size_t stored_row, std::size_t column) const {
        return marks_.empty() || marks_[cell(stored_row, column)] == of_kind_mark;
    }
    std::uint64_t& number_at(std::size_t stored_row, std::size_t column) {
        return numbers_[stored_row * number_columns_ + slot_[column]];
    }
    std::uint64_t number_at(std::size_t stored_row, std::size_t column) const {
        return numbers_[stored_row * number_columns_ + slot_[column]];
    }
    std::string_view text_at(std::size_t stored_row, std::size_t column) const;
    void mark(std::size_t cell, Mark mark);
    void append_text(std::string_view text);
    void append_aside(std::size_t column, Value value);
    void appended();

    std::vector<CellKind> kinds_;
    std::vector<std::size_t> slot_;  // by column: its place among the row's numbers or among its texts
    std::size_t number_columns_ = 0;
    std::size_t text_columns_ = 0;
    std::size_t rows_ = 0;
    std::vector<std::uint64_t> numbers_;    // by stored row, a whole number's or an amount's bits
    std::vector<std::uint32_t> text_ends_;  // by stored row, where each text ends in text_
    std::string text_;
    std::size_t reserved_rows_ = 0;
    std::vector<std::uint8_t> marks_;     // by cell, made only once a cell is not of its kind
    std::map<std::size_t, Value> aside_;  // by cell: values of another kind than their column's
    std::vector<std::uint32_t> order_;    // each row's stored row; empty: the stored order
};

// Every remaining row of the statement, its columns of these kinds, with room made for `expected_rows`
// (from the table's largest rowid, say) and for their texts once the first rows tell how long they are.
FlatRows read_flat_rows(Statement& statement, std::span<const CellKind> kinds, std::size_t expected_rows);

struct TableSchema;
// The kinds of the table's columns at these positions, as its definition declares them.
std::vector<CellKind> find_cell_kinds(const TableSchema& schema, std::span<const std::size_t> positions);

// Every row of a table, the columns at these positions, in the stored order (storage_order): SQLite reads the
// table straight down its b-tree, where an ORDER BY on another column would seek every row through an index.
FlatRows read_flat_table(const TableSchema& schema, std::span<const std::size_t> positions);
// The rows stably sorted by the whole number in `column`, reordered only when they are not in order already.
void sort_flat_rows_by_number(FlatRows& rows, std::size_t column);
// The rows stably sorted by the texts in these columns lower-cased (lower_text), compared one column
// after another, reordered only when they are not in order already.
void sort_flat_rows_by_lowered_texts(FlatRows& rows, std::span<const std::size_t> columns);

// The Store's list: every item as clean_items_store(get_data_items()) gives it, read in that shape.
FlatRows get_data_items_store();
// The Items window's list: every item as clean_items(get_data_items()) gives it, read in that shape.
FlatRows get_data_items_admin();
// The Users window's list: every user as clean_users(get_data_users()) gives it, read in that shape.
FlatRows get_data_users_admin();
