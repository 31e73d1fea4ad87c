/*
 * Keeps a list of rows in a few flat buffers instead of one Value per cell: whole numbers and
 * amounts as 64-bit words in numbers_, texts end to end in text_ with their end offsets in
 * text_ends_. A cell that does not fit its column's kind goes to aside_ or is marked none, and
 * marks_ tells which cells those are. Once set, order_ maps shown rows to stored ones, so
 * reordering leaves the buffers alone. read_flat_rows fills such a list from a statement.
 */
#include "data/flat_rows.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <variant>

#include "data/database.h"

FlatRows::FlatRows(std::span<const CellKind> kinds) : kinds_(kinds.begin(), kinds.end()) {
    for (const CellKind kind : kinds_) {
        // A slot is the column's place within its own buffer, whole numbers and amounts sharing
        // one: the kinds whole_number, text, amount, text get slots 0, 0, 1, 1.
        slot_.push_back(kind == CellKind::text ? text_columns_++ : number_columns_++);
    }
}

void FlatRows::reserve(std::size_t rows, std::size_t text_bytes) {
    // Remembered because marks_ may not exist yet; mark() sizes it from this when the first odd
    // cell turns up.
    reserved_rows_ = std::max(reserved_rows_, rows);
    numbers_.reserve(rows * number_columns_);
    text_ends_.reserve(rows * text_columns_);
    text_.reserve(text_bytes);
    if (!marks_.empty()) {
        marks_.reserve(rows * kinds_.size());
    }
}

// marks_ stays empty until a cell first differs from its column's kind. That mark creates it, and
// the resize fills in of_kind_mark for the cells before.
void FlatRows::mark(std::size_t cell, Mark mark) {
    if (marks_.empty()) {
        if (mark == of_kind_mark) {
            return;
        }
        marks_.reserve(std::max(reserved_rows_, rows_ + 1) * kinds_.size());
    }
    if (marks_.size() <= cell) {
        marks_.resize(cell + 1, of_kind_mark);
    }
    marks_[cell] = mark;
}

void FlatRows::append_text(std::string_view text) {
    // Offsets are 32-bit, so all texts together may take at most 4,294,967,295 bytes; beyond that
    // the cast below would wrap.
    if (text_.size() + text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("the list's texts outgrow their offsets");
    }
    text_.append(text);
    text_ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void FlatRows::append_aside(std::size_t column, Value value) {
    const std::size_t at = cell(rows_, column);
    if (std::holds_alternative<std::monostate>(value)) {
        mark(at, none_mark);
    } else {
        mark(at, aside_mark);
        aside_.emplace(at, std::move(value));
    }
    // The cell still takes its place in its column's buffer, as an empty text or a 0: places are
    // computed from the row number, so a skipped entry would shift all later cells.
    if (kinds_[column] == CellKind::text) {
        append_text({});
    } else {
        numbers_.push_back(0);
    }
}

void FlatRows::appended() {
    // A new row is shown last. Its stored number is the old rows_, so this comes before the
    // increment.
    if (!order_.empty()) {
        order_.push_back(static_cast<std::uint32_t>(rows_));
    }
    ++rows_;
    if (rows_ > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("the list outgrows its row numbers");
    }
}

// Takes the statement's current row, its columns in the order of the kinds. Texts are copied from
// the view straight into text_; only a cell that goes aside is fetched again as an owning Value.
void FlatRows::append(const Statement& statement) {
    for (std::size_t column = 0; column < kinds_.size(); ++column) {
        const ValueView view = statement.column_view(static_cast<int>(column));
        bool kept = true;
        switch (kinds_[column]) {
            case CellKind::whole_number:
                if (const auto* number = std::get_if<std::int64_t>(&view)) {
                    numbers_.push_back(static_cast<std::uint64_t>(*number));
                } else {
                    kept = false;
                }
                break;
            case CellKind::amount:
                if (const auto* amount = std::get_if<double>(&view)) {
                    numbers_.push_back(std::bit_cast<std::uint64_t>(*amount));
                } else {
                    kept = false;
                }
                break;
            case CellKind::text:
                if (const auto* text = std::get_if<std::string_view>(&view)) {
                    append_text(*text);
                } else {
                    kept = false;
                }
                break;
        }
        // Once marks_ exists it must hold one entry per appended cell, so fitting cells add theirs
        // too; append_aside adds its own through mark().
        if (!kept) {
            append_aside(column, statement.column(static_cast<int>(column)));
        } else if (!marks_.empty()) {
            marks_.push_back(of_kind_mark);
        }
    }
    appended();
}

void FlatRows::append(const Row& row) {
    if (row.size() != kinds_.size()) {
        throw std::invalid_argument("a row of another width than the list's");
    }
    for (std::size_t column = 0; column < kinds_.size(); ++column) {
        const Value& value = row[column];
        const auto* number = std::get_if<std::int64_t>(&value);
        const auto* amount = std::get_if<double>(&value);
        const auto* text = std::get_if<std::string>(&value);
        if (kinds_[column] == CellKind::whole_number && number != nullptr) {
            numbers_.push_back(static_cast<std::uint64_t>(*number));
        } else if (kinds_[column] == CellKind::amount && amount != nullptr) {
            numbers_.push_back(std::bit_cast<std::uint64_t>(*amount));
        } else if (kinds_[column] == CellKind::text && text != nullptr) {
            append_text(*text);
        } else {
            append_aside(column, value);
            continue;
        }
        if (!marks_.empty()) {
            marks_.push_back(of_kind_mark);
        }
    }
    appended();
}

// Gives 0 for a none cell, a cell kept aside or a column of another kind; value() tells these from
// a stored 0.
std::int64_t FlatRows::whole_number(std::size_t row, std::size_t column) const {
    const std::size_t at = stored(row);
    if (!of_kind(at, column) || kinds_[column] != CellKind::whole_number) {
        return 0;
    }
    return static_cast<std::int64_t>(number_at(at, column));
}

double FlatRows::amount(std::size_t row, std::size_t column) const {
    const std::size_t at = stored(row);
    if (!of_kind(at, column) || kinds_[column] != CellKind::amount) {
        return 0;
    }
    return std::bit_cast<double>(number_at(at, column));
}

// Takes a stored row number, where text() takes a shown one. The view points into text_ or aside_,
// so a later append or set_value may leave it dangling. A text kept aside is found even in a
// number column; other values that are not text give an empty view.
std::string_view FlatRows::text_at(std::size_t stored_row, std::size_t column) const {
    if (!of_kind(stored_row, column)) {
        const auto found = aside_.find(cell(stored_row, column));
        const std::string* text = found != aside_.end() ? std::get_if<std::string>(&found->second) : nullptr;
        return text != nullptr ? std::string_view(*text) : std::string_view();
    }
    if (kinds_[column] != CellKind::text) {
        return {};
    }
    // With two text columns, stored row 3 and slot 1 give entry 7, whose text runs from
    // text_ends_[6] to text_ends_[7].
    const std::size_t at = stored_row * text_columns_ + slot_[column];
    const std::uint32_t begin = at == 0 ? 0 : text_ends_[at - 1];
    return std::string_view(text_).substr(begin, text_ends_[at] - begin);
}

std::string_view FlatRows::text(std::size_t row, std::size_t column) const {
    return text_at(stored(row), column);
}

Value FlatRows::value(std::size_t row, std::size_t column) const {
    const std::size_t at = stored(row);
    if (!of_kind(at, column)) {
        if (marks_[cell(at, column)] == none_mark) {
            return std::monostate{};
        }
        return aside_.at(cell(at, column));
    }
    switch (kinds_[column]) {
        case CellKind::whole_number:
            return static_cast<std::int64_t>(number_at(at, column));
        case CellKind::amount:
            return std::bit_cast<double>(number_at(at, column));
        case CellKind::text:
            return std::string(text_at(at, column));
    }
    return std::monostate{};
}

// Compares a fitting cell in place, without building a Value. The types must match too: an integer
// 5 does not equal an amount of 5.0. Other cells go through value(), where none equals none.
bool FlatRows::holds(std::size_t row, std::size_t column, const Value& value) const {
    const std::size_t at = stored(row);
    if (of_kind(at, column)) {
        switch (kinds_[column]) {
            case CellKind::whole_number: {
                const auto* number = std::get_if<std::int64_t>(&value);
                return number != nullptr && *number == static_cast<std::int64_t>(number_at(at, column));
            }
            case CellKind::amount: {
                const auto* wanted = std::get_if<double>(&value);
                return wanted != nullptr && *wanted == std::bit_cast<double>(number_at(at, column));
            }
            case CellKind::text: {
                const auto* text = std::get_if<std::string>(&value);
                return text != nullptr && *text == text_at(at, column);
            }
        }
    }
    return this->value(row, column) == value;
}

Row FlatRows::row(std::size_t row) const {
    Row values;
    values.reserve(kinds_.size());
    for (std::size_t column = 0; column < kinds_.size(); ++column) {
        values.push_back(value(row, column));
    }
    return values;
}

Rows FlatRows::to_rows() const {
    Rows all;
    all.reserve(rows_);
    for (std::size_t index = 0; index < rows_; ++index) {
        all.push_back(row(index));
    }
    return all;
}

void FlatRows::set_value(std::size_t row, std::size_t column, const Value& value) {
    const std::size_t at = cell(stored(row), column);
    const auto* number = std::get_if<std::int64_t>(&value);
    const auto* amount = std::get_if<double>(&value);
    if ((kinds_[column] == CellKind::whole_number && number != nullptr) ||
        (kinds_[column] == CellKind::amount && amount != nullptr)) {
        number_at(stored(row), column) =
            number != nullptr ? static_cast<std::uint64_t>(*number) : std::bit_cast<std::uint64_t>(*amount);
        aside_.erase(at);
        mark(at, of_kind_mark);
        return;
    }
    // A text cannot grow where it stands, so a changed text (and any value of another kind) is kept aside.
    if (std::holds_alternative<std::monostate>(value)) {
        // text_at looks in aside_ for a cell that is not of its kind, so an entry left here would
        // go on showing its old text.
        aside_.erase(at);
        mark(at, none_mark);
    } else {
        aside_.insert_or_assign(at, value);
        mark(at, aside_mark);
    }
    // mark() may just have created marks_ only as far as this cell. The rest is filled up, because
    // append pushes one mark per cell and the next row's marks would otherwise land too early.
    if (!marks_.empty() && marks_.size() < rows_ * kinds_.size()) {
        marks_.resize(rows_ * kinds_.size(), of_kind_mark);
    }
}

// The entries are positions in the order shown now, each given once; only their number is checked.
void FlatRows::set_order(std::vector<std::uint32_t> order) {
    if (order.size() != rows_) {
        throw std::invalid_argument("an order of another number of rows than the list's");
    }
    // Translates shown positions to stored rows: with order_ {2, 0, 1}, an order of {1, 0, 2}
    // becomes {0, 2, 1}.
    if (!order_.empty()) {
        for (std::uint32_t& row : order) {
            row = order_[row];
        }
    }
    order_ = std::move(order);
}

void FlatRows::move_row(std::size_t from, std::size_t to) {
    if (from >= rows_ || to >= rows_) {
        throw std::out_of_range("FlatRows::move_row: no such row");
    }
    if (order_.empty()) {
        order_.resize(rows_);
        std::iota(order_.begin(), order_.end(), std::uint32_t{0});
    }
    const auto at = [this](std::size_t row) { return order_.begin() + static_cast<std::ptrdiff_t>(row); };
    // The rows between slide by one: of a, b, c, d, moving 1 to 3 gives a, c, d, b, and moving 3
    // to 1 gives a, d, b, c. Equal positions change nothing.
    if (from < to) {
        std::rotate(at(from), at(from + 1), at(to + 1));
    } else {
        std::rotate(at(to), at(from), at(from + 1));
    }
}

FlatRows read_flat_rows(Statement& statement, std::span<const CellKind> kinds, std::size_t expected_rows) {
    FlatRows rows(kinds);
    rows.reserve(expected_rows, 0);
    constexpr std::size_t sampled_rows = 1024;  // their texts tell how large the buffer must be
    // A server's statement knows its columns only once it has run, so they are checked at the first row.
    const auto check_columns = [&statement, &kinds] {
        if (statement.column_count() != static_cast<int>(kinds.size())) {
            throw std::invalid_argument("read_flat_rows: the statement reads another number of columns");
        }
    };
    bool checked = false;
    while (statement.step()) {
        if (!checked) {
            check_columns();
            checked = true;
        }
        rows.append(statement);
        if (rows.size() == sampled_rows && expected_rows > sampled_rows) {
            std::size_t text_bytes = 0;
            for (std::size_t column = 0; column < kinds.size(); ++column) {
                if (kinds[column] == CellKind::text) {
                    for (std::size_t row = 0; row < sampled_rows; ++row) {
                        text_bytes += rows.text(row, column).size();
                    }
                }
            }
            // The average bytes per row times the expected rows, plus a tenth: 20,480 sampled
            // bytes make 20 a row, so 10,000 expected rows reserve 220,000 bytes.
            rows.reserve(expected_rows, text_bytes / sampled_rows * expected_rows * 11 / 10);
        }
    }
    // A result without rows never reached the check in the loop, and a wrong column count must
    // still throw.
    if (!checked) {
        check_columns();
    }
    return rows;
}
