/*
 * Builds CSV text field by field in a buffer and passes it on in pieces. append_field adds the
 * commas and quotes, end_line closes a row and sends the buffer once it is full enough, and finish
 * sends what is left, so the last rows are lost without it. format_history_csv drives these calls
 * for a whole table, headings first, and collects the pieces in one string.
 */
#include <array>
#include <charconv>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "books/history.h"
#include "data/data.h"

namespace {

// A piece of about this size goes to the output at a time: large enough that writing it costs little
// beside making it, small enough to stay in the cache.
constexpr std::size_t piece_size = std::size_t{64} * 1024;

// Fetched once and kept for the program's life, so history_cell_text can return a view of it.
const std::string& marker_empty() {
    static const std::string marker = get_marker_empty();
    return marker;
}

// The characters that make a field quoted.
constexpr std::array<bool, 256> quoted_by = [] {
    std::array<bool, 256> table{};
    for (const unsigned char character : {',', '"', '\r', '\n'}) {
        table[character] = true;
    }
    return table;
}();

bool needs_quotes(std::string_view text) {
    for (const char character : text) {
        // A plain char may be signed, and a byte above 127 would then give a negative index.
        if (quoted_by[static_cast<unsigned char>(character)]) {
            return true;
        }
    }
    return false;
}

}  // namespace

CsvWriter::CsvWriter(CsvOutput output) : output_(std::move(output)) {
    // The buffer is sent only at the end of a line, so it can pass 65536 bytes by part of a row;
    // the extra quarter leaves room for that.
    buffer_.reserve(piece_size + piece_size / 4);
}

// A spreadsheet runs a cell that begins with one of these as a formula.
bool CsvWriter::could_run_as_formula(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    switch (text.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
            // The marker of an empty cell is exempt, whatever it begins with.
            return text != marker_empty();
        default:
            return false;
    }
}

void CsvWriter::append_field(std::string_view text, bool guarded) {
    if (line_begun_) {
        buffer_ += ',';
    }
    // A flag is needed because the buffer may still hold earlier lines, so its being empty says
    // nothing about this one.
    line_begun_ = true;
    if (!needs_quotes(text)) {
        if (guarded) {
            buffer_ += '\'';
        }
        buffer_ += text;
        return;
    }
    buffer_ += '"';
    if (guarded) {
        buffer_ += '\'';
    }
    // Each quote inside the field is doubled: a"b is copied as a", gets a second quote, then b,
    // and ends up as "a""b".
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
        buffer_ += text.substr(0, quote + 1);
        buffer_ += '"';
        text.remove_prefix(quote + 1);
    }
    buffer_ += text;
    buffer_ += '"';
}

void CsvWriter::end_line() {
    buffer_ += "\r\n";
    line_begun_ = false;
    if (buffer_.size() >= piece_size) {
        output_(buffer_);
        buffer_.clear();
    }
}

void CsvWriter::finish() {
    if (!buffer_.empty()) {
        output_(buffer_);
        buffer_.clear();
    }
}

// The view may point into scratch, so it lasts only until scratch is next changed.
std::string_view history_cell_text(const ValueView& value, std::string& scratch) {
    if (const auto* text = std::get_if<std::string_view>(&value)) {
        return *text;
    }
    if (const auto* amount = std::get_if<double>(&value)) {
        scratch = convert_money(*amount);
        return scratch;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        // The longest 64-bit number takes 20 characters with its sign, so the conversion always
        // fits.
        scratch.resize(24);
        const auto written = std::to_chars(scratch.data(), scratch.data() + scratch.size(), *number);
        scratch.resize(static_cast<std::size_t>(written.ptr - scratch.data()));
        return scratch;
    }
    return marker_empty();
}

std::string format_history_csv(const HistoryTableRows& rows) {
    std::string text;
    CsvWriter writer([&text](std::string_view piece) { text += piece; });
    for (const std::string& heading : history_headings) {
        writer.field(heading);
    }
    writer.end_line();
    for (const std::vector<std::string>& row : rows) {
        // Checked before the row's first field, so no row is written with shifted columns.
        if (row.size() != history_headings.size()) {
            throw std::invalid_argument("format_history_csv: a row of " + std::to_string(row.size()) +
                                        " values instead of " + std::to_string(history_headings.size()));
        }
        for (std::size_t column = 0; column < row.size(); ++column) {
            writer.field(row[column], [column] {
                return column == history_column_user || column == history_column_description;
            });
        }
        writer.end_line();
    }
    writer.finish();
    return text;
}
