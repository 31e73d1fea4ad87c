// The History exports, for the History window and the program's top: their CSV lines made as the rows are
// read from the database, and the file written so that it is never left half-written.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data.h"

using HistoryTableRows = std::vector<std::vector<std::string>>;  // a row's shown texts, as in the table

// Where an export's text goes, a piece at a time.
using CsvOutput = std::function<void(std::string_view piece)>;

// The lines of a CSV export, made a field at a time into a buffer that goes to the output whenever it holds
// a good piece and at the end, so that an export of any length takes the same memory. Every line, the last
// one included, ends with CR LF. A field is quoted only when it holds a comma, a quote, a CR or an LF, each
// quote doubled.
class CsvWriter {
  public:
    explicit CsvWriter(CsvOutput output);
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // A field of the program's own text.
    void field(std::string_view text) { append_field(text, false); }
    // A field that may hold what people typed: when a spreadsheet would run it as a formula and typed() says
    // it is such text (asked only then), it gets a leading apostrophe. The empty marker is the program's own.
    template <typename Typed>
    void field(std::string_view text, const Typed& typed) {
        append_field(text, could_run_as_formula(text) && typed());
    }
    void end_line();
    // Hands what is left to the output.
    void finish();

  private:
    static bool could_run_as_formula(std::string_view text);
    void append_field(std::string_view text, bool guarded);

    CsvOutput output_;
    std::string buffer_;
    bool line_begun_ = false;
};

// A value as the History window shows it: none as the empty marker, an amount as money text, a whole number
// in digits, a text as stored. A text that has to be made is made in `scratch`.
std::string_view history_cell_text(const ValueView& value, std::string& scratch);

// The History window's export: the headings, then every row of History newest first as the table shows it,
// written to the output as the rows are read. Returns the number of rows.
std::size_t write_history_csv(const CsvOutput& output);
// The command line's: the whole History with its archive in the same form, newest first, each row's ID first
// and where it stands last ("Current", "Archived" or "Deleted"). Returns the number of rows.
std::size_t write_history_ledger_csv(const CsvOutput& output);
// Given rows, as the table shows them, in the History window's form: the whole text.
std::string format_history_csv(const HistoryTableRows& rows);

// A file written in pieces to a new file beside the target, readable by its owner only, and renamed over
// the target once whole, so that the target is either the old file or the whole new one: a file that is not
// committed (a write failed part way, the rows could not be read) is removed again. Throws std::system_error
// when the target must not be replaced (a symbolic link, a read-only file, anything but a regular file) or
// the file cannot be saved.
class FileReplacing {
  public:
    explicit FileReplacing(const std::string& path);
    FileReplacing(const FileReplacing&) = delete;
    FileReplacing& operator=(const FileReplacing&) = delete;
    ~FileReplacing();
    void write(std::string_view piece);
    void commit();

  private:
    std::string target_;
    std::string part_;
    int descriptor_ = -1;
    bool committed_ = false;
};

// The same for contents at hand.
void write_file_replacing(const std::string& path, std::string_view contents);
