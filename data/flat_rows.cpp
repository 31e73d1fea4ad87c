#include "data/flat_rows.h"

#include <bit>
#include <limits>
#include <stdexcept>
#include <utility>
#include <variant>

#include "data/database.h"

FlatRows::FlatRows(std::span<const CellKind> kinds) : kinds_(kinds.begin(), kinds.end()) {
    for (const CellKind kind : kinds_) {
        slot_.push_back(kind == CellKind::text ? text_columns_++ : number_columns_++);
    }
}

void FlatRows::reserve(std::size_t rows, std::size_t text_bytes) {
    reserved_rows_ = std::max(reserved_rows_, rows);
    numbers_.reserve(rows * number_columns_);
    text_ends_.reserve(rows * text_columns_);
    text_.reserve(text_bytes);
    if (!marks_.empty()) {
        marks_.reserve(rows * kinds_.size());
    }
}

void FlatRows::mark(std::size_t cell, Mark mark) {
    if (marks_.empty()) {
        if (mark == of_kind) {
            return;
        }
        marks_.reserve(std::max(reserved_rows_, rows_ + 1) * kinds_.size());
    }
    if (marks_.size() <= cell) {
        marks_.resize(cell + 1, of_kind);
    }
    marks_[cell] = mark;
}

void FlatRows::append_text(std::string_view text) {
    if (text_.size() + text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("the list's texts outgrow their offsets");
    }
    text_.append(text);
    text_ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void FlatRows::append_aside(std::size_t column, Value value) {
    const std::size_t at = cell(rows_, column);
    if (std::holds_alternative<std::monostate>(value)) {
        mark(at, none);
    } else {
        mark(at, aside);
        aside_.emplace(at, std::move(value));
    }
    if (kinds_[column] == CellKind::text) {
        append_text({});
    } else {
        numbers_.push_back(0);
    }
}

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
        if (kept) {
            if (!marks_.empty()) {
                marks_.push_back(of_kind);
            }
        } else {
            append_aside(column, statement.column(static_cast<int>(column)));
        }
    }
    ++rows_;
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
            marks_.push_back(of_kind);
        }
    }
    ++rows_;
}

std::int64_t FlatRows::whole_number(std::size_t row, std::size_t column) const {
    if (!holds_kind(row, column) || kinds_[column] != CellKind::whole_number) {
        return 0;
    }
    return static_cast<std::int64_t>(numbers_[row * number_columns_ + slot_[column]]);
}

double FlatRows::amount(std::size_t row, std::size_t column) const {
    if (!holds_kind(row, column) || kinds_[column] != CellKind::amount) {
        return 0;
    }
    return std::bit_cast<double>(numbers_[row * number_columns_ + slot_[column]]);
}

std::string_view FlatRows::text(std::size_t row, std::size_t column) const {
    if (!holds_kind(row, column)) {
        const auto found = aside_.find(cell(row, column));
        const std::string* text = found != aside_.end() ? std::get_if<std::string>(&found->second) : nullptr;
        return text != nullptr ? std::string_view(*text) : std::string_view();
    }
    if (kinds_[column] != CellKind::text) {
        return {};
    }
    const std::size_t at = row * text_columns_ + slot_[column];
    const std::uint32_t begin = at == 0 ? 0 : text_ends_[at - 1];
    return std::string_view(text_).substr(begin, text_ends_[at] - begin);
}

Value FlatRows::value(std::size_t row, std::size_t column) const {
    if (!holds_kind(row, column)) {
        if (marks_[cell(row, column)] == none) {
            return std::monostate{};
        }
        return aside_.at(cell(row, column));
    }
    switch (kinds_[column]) {
        case CellKind::whole_number:
            return whole_number(row, column);
        case CellKind::amount:
            return amount(row, column);
        case CellKind::text:
            return std::string(text(row, column));
    }
    return std::monostate{};
}

bool FlatRows::holds(std::size_t row, std::size_t column, const Value& value) const {
    if (holds_kind(row, column)) {
        switch (kinds_[column]) {
            case CellKind::whole_number: {
                const auto* number = std::get_if<std::int64_t>(&value);
                return number != nullptr && *number == whole_number(row, column);
            }
            case CellKind::amount: {
                const auto* wanted = std::get_if<double>(&value);
                return wanted != nullptr && *wanted == amount(row, column);
            }
            case CellKind::text: {
                const auto* text = std::get_if<std::string>(&value);
                return text != nullptr && *text == this->text(row, column);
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
    const std::size_t at = cell(row, column);
    const auto* number = std::get_if<std::int64_t>(&value);
    const auto* amount = std::get_if<double>(&value);
    if ((kinds_[column] == CellKind::whole_number && number != nullptr) ||
        (kinds_[column] == CellKind::amount && amount != nullptr)) {
        numbers_[row * number_columns_ + slot_[column]] =
            number != nullptr ? static_cast<std::uint64_t>(*number) : std::bit_cast<std::uint64_t>(*amount);
        aside_.erase(at);
        mark(at, of_kind);
        return;
    }
    // A text cannot grow where it stands, so a changed text (and any value of another kind) is kept aside.
    if (std::holds_alternative<std::monostate>(value)) {
        aside_.erase(at);
        mark(at, none);
    } else {
        aside_.insert_or_assign(at, value);
        mark(at, aside);
    }
    if (!marks_.empty() && marks_.size() < rows_ * kinds_.size()) {
        marks_.resize(rows_ * kinds_.size(), of_kind);
    }
}

FlatRows FlatRows::reordered(std::span<const std::uint32_t> order) const {
    FlatRows rows(kinds_);
    rows.reserve(order.size(), text_.size());
    if (!marks_.empty()) {
        rows.marks_.reserve(order.size() * kinds_.size());
    }
    for (const std::uint32_t from : order) {
        for (std::size_t column = 0; column < kinds_.size(); ++column) {
            if (!holds_kind(from, column)) {
                rows.append_aside(column, value(from, column));
                continue;
            }
            if (kinds_[column] == CellKind::text) {
                rows.append_text(text(from, column));
            } else {
                rows.numbers_.push_back(numbers_[from * number_columns_ + slot_[column]]);
            }
            if (!rows.marks_.empty()) {
                rows.marks_.push_back(of_kind);
            }
        }
        ++rows.rows_;
    }
    return rows;
}

FlatRows read_flat_rows(Statement& statement, std::span<const CellKind> kinds, std::size_t expected_rows) {
    if (statement.column_count() != static_cast<int>(kinds.size())) {
        throw std::invalid_argument("read_flat_rows: the statement reads another number of columns");
    }
    FlatRows rows(kinds);
    rows.reserve(expected_rows, 0);
    constexpr std::size_t sampled_rows = 1024;  // their texts tell how large the buffer must be
    while (statement.step()) {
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
            rows.reserve(expected_rows, text_bytes / sampled_rows * expected_rows * 11 / 10);
        }
    }
    return rows;
}
