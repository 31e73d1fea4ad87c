// The floor of the three CSV exports: bare SQLite's C API reading the same rows newest first and writing
// the same bytes the export writes (headings, money text, the empty marker, quotes, the apostrophe before
// typed text a spreadsheet would run, CR LF), through one buffer, to a file beside the target that is
// synced and renamed over it as the exports do. The benchmark checks that its file is the export's.
//   export_floor history|ledger|journal DATABASE TARGET
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Leaves through exit, which does not unwind main: its locals, text still buffered in Output and
// an unfinished .part file stay as they are.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "export_floor: %s\n", what.c_str());
    std::exit(1);
}

// Gathers text in memory so that rows reach the descriptor in large writes. It neither flushes nor
// closes on destruction, so the caller must call flush after the last row and close the descriptor
// itself.
class Output {
  public:
    explicit Output(int descriptor) : descriptor_(descriptor) { buffer_.reserve(1 << 17); }
    std::string& text() { return buffer_; }
    // Ends a row and writes out once 64 KiB have gathered. The 128 KiB reserved at the start
    // leaves room for the row that crosses that mark, so rows shorter than 64 KiB cause no
    // reallocation.
    void line_done() {
        buffer_ += "\r\n";
        if (buffer_.size() >= (1 << 16)) {
            flush();
        }
    }
    void flush() {
        // A write may take just part of the bytes, so the loop moves past what was accepted and
        // tries again with the remainder.
        std::string_view rest = buffer_;
        while (!rest.empty()) {
            const ssize_t written = ::write(descriptor_, rest.data(), rest.size());
            if (written <= 0) {
                fail("cannot write");
            }
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        buffer_.clear();
    }

  private:
    int descriptor_;
    std::string buffer_;
};

bool needs_quotes(std::string_view text) {
    for (const char character : text) {
        if (character == ',' || character == '"' || character == '\r' || character == '\n') {
            return true;
        }
    }
    return false;
}

// Appends one CSV field. The apostrophe goes inside the opening quote, so that it is the first
// character of the cell's value: guarded =a,"b" becomes "'=a,""b""".
void field(std::string& out, std::string_view text, bool first, bool guarded) {
    if (!first) {
        out += ',';
    }
    const bool quoted = needs_quotes(text);
    if (quoted) {
        out += '"';
    }
    if (guarded) {
        out += '\'';
    }
    if (quoted) {
        for (const char character : text) {
            if (character == '"') {
                out += '"';
            }
            out += character;
        }
        out += '"';
    } else {
        out += text;
    }
}

// True for text whose first character can make a spreadsheet take it as a formula. A lone "-" is
// let through because cell gives it for an empty value.
bool could_run(std::string_view text) {
    return !text.empty() && std::strchr("=+-@\t\r", text.front()) != nullptr && text != "-";
}

// Money text: the cents rounded from the exact binary value, an exact half to even, thousands grouped.
std::string_view money(double value, std::array<char, 48>& buffer) {
    const bool negative = value < 0.0;
    // Where long double has a 64-bit mantissa, as on x86, a double times 100 fits exactly, so the
    // fraction below is the true one. 0.125 gives 12.5 cents and stays at the even 12, while 0.375
    // gives 37.5 and goes up to 38.
    const long double cents_exact = static_cast<long double>(std::fabs(value)) * 100.0L;
    auto cents = static_cast<std::uint64_t>(cents_exact);
    const long double fraction = cents_exact - static_cast<long double>(cents);
    if (fraction > 0.5L || (fraction == 0.5L && cents % 2 == 1)) {
        ++cents;
    }
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), cents / 100).ptr;
    const auto count = static_cast<std::size_t>(end - digits.data());
    char* out = buffer.data();
    if (negative) {
        *out++ = '-';
    }
    *out++ = '$';
    for (std::size_t index = 0; index < count; ++index) {
        // A comma goes wherever a multiple of three digits remains: 1234567 has seven, so commas
        // precede indexes 1 and 4, giving 1,234,567.
        if (index > 0 && (count - index) % 3 == 0) {
            *out++ = ',';
        }
        *out++ = digits[index];
    }
    *out++ = '.';
    *out++ = static_cast<char>('0' + cents % 100 / 10);
    *out++ = static_cast<char>('0' + cents % 10);
    return {buffer.data(), static_cast<std::size_t>(out - buffer.data())};
}

// Gives a column's text without allocating. The view points into the shared buffer or into
// SQLite's own memory, so it must be used before the next call with that buffer and before the
// statement steps on.
std::string_view cell(sqlite3_stmt* statement, int column, std::array<char, 48>& buffer) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                           static_cast<std::int64_t>(sqlite3_column_int64(statement, column)))
                                 .ptr;
            return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
        }
        case SQLITE_FLOAT:
            return money(sqlite3_column_double(statement, column), buffer);
        case SQLITE_TEXT:
            // The text is asked for before its byte count, since the request may convert the
            // value; a braced list is evaluated left to right, which keeps that order.
            return {reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                    static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
        // NULL lands here, and so would a blob.
        default:
            return "-";
    }
}

// The program's own numbers among the journal's values: whole numbers, and money text as it writes it.
bool is_program_number(std::string_view text) {
    // One leading minus is set aside, so -12 and -$1,234.50 are judged by what follows it.
    const bool negative = text.starts_with('-');
    std::string_view rest = text.substr(negative ? 1 : 0);
    if (!rest.empty() && rest.find_first_not_of("0123456789") == std::string_view::npos) {
        return true;
    }
    // The shortest money text is $0.00, five characters, which also keeps the subtraction below
    // from wrapping round. A negative zero is refused.
    if (!rest.starts_with('$') || rest.size() < 5 || (negative && rest == "$0.00")) {
        return false;
    }
    rest.remove_prefix(1);
    const std::size_t point = rest.size() - 3;
    if (rest[point] != '.' || rest.find_first_not_of("0123456789", point + 1) != std::string_view::npos) {
        return false;
    }
    const std::string_view whole = rest.substr(0, point);
    if (whole.size() % 4 == 0) {
        return false;  // it would begin with a comma
    }
    // Counted from the right, each fourth place must be a comma and the others digits: in 1,234
    // the size is 5, so index 1 is the comma place. 1234 was already refused for its length.
    for (std::size_t index = 0; index < whole.size(); ++index) {
        const bool comma_place = (whole.size() - index) % 4 == 0;
        if (comma_place ? whole[index] != ',' : (whole[index] < '0' || whole[index] > '9')) {
            return false;
        }
    }
    // A leading zero is accepted just for amounts under a dollar, so $0.50 passes and $01.00 does
    // not.
    return whole.size() == 1 || whole.front() != '0';
}

// The column order here must match the headings and the column positions that main guards.
constexpr const char* history_sql =
    R"sql(SELECT "Date", "Time", "User", "Mode", "Action", "Description", "Total", "Old Balance",
    "New Balance", "Old Stock", "New Stock", "Profit" FROM History ORDER BY "ID" DESC)sql";
// Place tells main which status to write, 0 for a current row and 1 or more for an archived one.
// It also settles ties: among rows with the same ID, the higher Place comes first.
constexpr const char* ledger_sql =
    R"sql(SELECT "ID", "Date", "Time", "User", "Mode", "Action", "Description", "Total", "Old Balance",
    "New Balance", "Old Stock", "New Stock", "Profit", 0 AS "Place" FROM History UNION ALL
    SELECT "ID", "Date", "Time", "User", "Mode", "Action", "Description", "Total", "Old Balance",
    "New Balance", "Old Stock", "New Stock", "Profit", 1 + "Deleted" FROM "History Archive"
    ORDER BY 1 DESC, "Place" DESC)sql";
constexpr const char* journal_sql =
    R"sql(SELECT "ID", "Date", "Time", "Who", "Action", "Subject", "Old Value", "New Value" FROM Journal
    ORDER BY "ID" DESC)sql";

constexpr const char* history_headings =
    "Date,Time,User,Mode,Action,Description,Total,Old Balance,New Balance,Old Stock,New Stock,Profit";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fail("usage: export_floor history|ledger|journal DATABASE TARGET");
    }
    const std::string_view kind = argv[1];
    const bool ledger = kind == "ledger";
    const bool journal = kind == "journal";
    sqlite3* database = nullptr;
    // Read-only, so a missing database is an error rather than a new empty file. The connection
    // can do without its mutex because a single thread uses it.
    if (sqlite3_open_v2(argv[2], &database, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        fail("cannot open the database");
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database,
                           journal  ? journal_sql
                           : ledger ? ledger_sql
                                    : history_sql,
                           -1, &statement, nullptr) != SQLITE_OK) {
        fail(sqlite3_errmsg(database));
    }
    const std::string target = argv[3];
    // Kept in the target's own folder so that the rename stays within one file system. Until that
    // rename an existing target is untouched, and a .part left by an earlier run is truncated.
    const std::string part = target + ".part";
    const int descriptor = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        fail("cannot create " + part);
    }
    Output output(descriptor);
    // Refers to the buffer inside output. Flushing clears that string but does not replace it, so
    // the reference stays good for the whole run.
    std::string& out = output.text();
    if (journal) {
        out += "ID,Date,Time,Who,Action,Subject,Old Value,New Value";
    } else if (ledger) {
        out += "ID,";
        out += history_headings;
        out += ",Status";
    } else {
        out += history_headings;
    }
    output.line_done();
    std::array<char, 48> buffer;
    // The ledger query returns 14 columns; the last, Place, is left out of the loop and written as
    // a status word instead.
    const int columns = ledger ? 13 : journal ? 8 : 12;
    const int user = ledger ? 3 : 2;  // User and Description: what people typed
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column) {
            const std::string_view text = cell(statement, column, buffer);
            bool guarded = false;
            if (could_run(text)) {
                // In the journal, Who and Subject are guarded whenever they could run, but the old
                // and new values are spared if they are numbers: -5 stays as it is, while -5+1
                // gets the apostrophe. In the other two exports Description sits three columns
                // after User.
                guarded = journal ? column == 3 || column == 5 || (column > 5 && !is_program_number(text))
                                  : column == user || column == user + 3;
            }
            field(out, text, column == 0, guarded);
        }
        if (ledger) {
            const std::int64_t place = sqlite3_column_int64(statement, 13);
            out += place == 0 ? ",Current" : place == 1 ? ",Archived" : ",Deleted";
        }
        output.line_done();
    }
    // Writes the rows still below the 64 KiB mark; it has to come before the sync.
    output.flush();
    sqlite3_finalize(statement);
    sqlite3_close(database);
    // The order matters: the data is on disk before the name points to it, so a crash cannot leave
    // the target naming a half-written file. A failed step stops the ones after it.
    if (fsync(descriptor) != 0 || close(descriptor) != 0 || rename(part.c_str(), target.c_str()) != 0) {
        fail("cannot save " + target);
    }
    // The rename is an entry in the folder, so the folder is synced too: out/a.csv gives out, and
    // a bare a.csv gives the working folder. The result of this sync does not change the exit
    // status.
    const std::string folder =
        target.find('/') == std::string::npos ? "." : target.substr(0, target.rfind('/'));
    const int folder_descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_descriptor >= 0) {
        fsync(folder_descriptor);
        close(folder_descriptor);
    }
    return 0;
}
