/*
 * Copies the whole SQLite file into empty books on the server and proves the copy before keeping
 * it. The file is read through a read-only handle of its own, inside one read transaction, while
 * the server side is written inside one Transaction. Each table goes over in batches and its
 * identity columns are then moved past the IDs already used; row counts and sums are compared
 * last. A mismatch throws before the commit, so the Transaction's destructor rolls the rows back.
 * The file's version and tables are checked before the server is chosen, and the server's tables
 * must be empty before a row is written.
 */
#include <sqlite3.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/books_server.h"
#include "data/data_root.h"
#include "data/journal.h"
#include "data/schema.h"
#include "journal_row.h"
#include "server_connection.h"

namespace {

// Rows written by one statement: few round trips for a long History, well within the server's limit of
// parameters for the widest table.
constexpr std::size_t rows_per_insert = 200;

struct Closer {
    void operator()(sqlite3* database) const noexcept { sqlite3_close_v2(database); }
};
using FileHandle = std::unique_ptr<sqlite3, Closer>;

// A quote inside the name is doubled, as both engines expect: a"b becomes "a""b". The quotes also
// keep names with spaces, such as History Archive, and names with capitals intact on the server.
std::string quoted_name(std::string_view name) {
    std::string made = "\"";
    for (const char character : name) {
        made += character;
        if (character == '"') {
            made += '"';
        }
    }
    return made + "\"";
}

// The same list serves the SELECT and the INSERT of copy_table, so values line up by position
// whatever order the two databases keep their columns in.
std::string column_list(const TableSchema& table) {
    std::string made;
    for (const std::string_view column : table.columns) {
        made += (made.empty() ? "" : ", ") + quoted_name(column);
    }
    return made;
}

FileHandle open_file_books() {
    const std::string path = database_path();
    // Checked first, so that a missing file is told plainly instead of as SQLite's general failure
    // to open.
    if (!std::filesystem::is_regular_file(path)) {
        throw std::runtime_error(path + " does not exist");
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the result is checked, because SQLite can hand out a handle even when opening
    // fails, and that one must be closed too.
    FileHandle file(raw);
    if (opened != SQLITE_OK) {
        throw DatabaseError(path + ": " + (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)),
                            opened);
    }
    sqlite3_busy_timeout(raw, 5000);
    return file;
}

// The first column of the first row, or the empty Value when no row comes back. The Value is a
// copy, so it outlives the statement, which is finalized on return.
Value file_value(sqlite3* file, const std::string& sql) {
    Statement statement(file, sql);
    return statement.step() ? statement.column(0) : Value{};
}

Value server_value(Connection& connection, const std::string& sql) {
    Statement statement = connection.prepare(sql);
    return statement.step() ? statement.column(0) : Value{};
}

// SUM and MAX over no rows give NULL, which counts as 0 here so that an empty table compares equal
// on both sides.
std::int64_t whole_or_zero(const Value& value) {
    return std::holds_alternative<std::monostate>(value) ? 0 : value_whole_number(value);
}

// An amount's sum in cents: the two engines add the same values in their own order, which differs from
// the other's by far less than a cent.
std::int64_t cents_or_zero(const Value& value) {
    // Rounding takes the noise away: 1234.4999999 and 1234.5 both become 123450.
    return std::holds_alternative<std::monostate>(value) ? 0 : std::llround(value_amount(value) * 100.0);
}

// Streams the table in batches, so at most rows_per_insert rows are held in memory. With 450 rows
// it writes 200, 200 and then 50.
void copy_table(sqlite3* file, Connection& connection, const TableSchema& table) {
    const std::string columns = column_list(table);
    Statement read(file, "SELECT " + columns + " FROM " + quoted_name(table.name) + " ORDER BY rowid");
    const std::size_t width = table.columns.size();
    // Parameters are numbered through the whole statement, row after row: with a width of 3, the
    // second row gets ?4, ?5 and ?6.
    const auto insert_text = [&](std::size_t rows) {
        std::string text = "INSERT INTO " + quoted_name(table.name) + " (" + columns + ") VALUES ";
        for (std::size_t row = 0; row < rows; ++row) {
            text += row == 0 ? "(" : ", (";
            for (std::size_t column = 0; column < width; ++column) {
                text += (column == 0 ? "?" : ", ?") + std::to_string(row * width + column + 1);
            }
            text += ")";
        }
        return text;
    };
    std::vector<Value> pending;
    pending.reserve(rows_per_insert * width);
    // Sends what is pending and empties it. The row count comes from the number of values, so
    // pending must hold whole rows whenever this is called.
    const auto write = [&] {
        const std::size_t rows = pending.size() / width;
        if (rows == 0) {
            return;
        }
        Statement insert = connection.prepare(insert_text(rows));
        for (std::size_t index = 0; index < pending.size(); ++index) {
            insert.bind(static_cast<int>(index + 1), pending[index]);
        }
        insert.step();
        pending.clear();
    };
    while (read.step()) {
        for (std::size_t column = 0; column < width; ++column) {
            pending.push_back(read.column(static_cast<int>(column)));
        }
        if (pending.size() == rows_per_insert * width) {
            write();
        }
    }
    // The last, partly filled batch; nothing is sent when the rows ended exactly on a full one.
    write();
}

// The next ID a counted column gives out continues after every ID the file ever gave out: the rows still
// there, the ones SQLite remembers handing out (sqlite_sequence), and for History the rows it archived.
void continue_identities(sqlite3* file, Connection& connection, const TableSchema& table) {
    Statement identities = connection.prepare(
        R"sql(SELECT a.attname FROM pg_catalog.pg_attribute a
WHERE a.attrelid = ?1::regclass AND a.attnum > 0 AND NOT a.attisdropped AND a.attidentity <> '')sql");
    // The name is bound with its quotes because regclass reads the text as an identifier and would
    // fold an unquoted History to lower case.
    identities.bind(1, quoted_name(table.name));
    for (const Row& row : identities.rows()) {
        const std::string column = value_text(row.at(0));
        std::int64_t highest = whole_or_zero(
            file_value(file, "SELECT MAX(" + quoted_name(column) + ") FROM " + quoted_name(table.name)));
        // SQLite makes sqlite_sequence only once a table with AUTOINCREMENT exists, and preparing
        // a SELECT on a missing table would throw.
        if (file_value(file, "SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'") ==
            Value{std::int64_t{1}}) {
            Statement sequence(file, "SELECT seq FROM sqlite_sequence WHERE name = ?1");
            // Here the name is a stored value to compare with, not an identifier, so it goes
            // without quotes.
            sequence.bind(1, std::string(table.name));
            if (sequence.step()) {
                highest = std::max(highest, whole_or_zero(sequence.column(0)));
            }
        }
        if (table.name == "History") {
            highest = std::max(
                highest, whole_or_zero(file_value(file, R"sql(SELECT MAX("ID") FROM "History Archive")sql")));
        }
        // With rows up to ID 40 and a remembered 57, the column restarts with 58; an empty table
        // with nothing remembered restarts with 1. The number stands in the text because ALTER
        // TABLE takes no parameters.
        connection.execute(("ALTER TABLE " + quoted_name(table.name) + " ALTER COLUMN " +
                            quoted_name(column) + " RESTART WITH " + std::to_string(highest + 1))
                               .c_str());
    }
}

// The figures compared on both sides: each table's rows, and the sums the books stand on.
struct Sum {
    std::string_view table;
    std::string_view what;      // for the refusal
    std::string_view file_sql;  // SQLite's
    std::string_view server_sql;
    // True compares the two sides in cents, false as exact whole numbers.
    bool amount = false;
};
// TOTAL gives a double even over no rows, where SUM gives NULL; the helpers turn both into 0. On a
// blob, SQLite's length counts bytes, as octet_length does on the server.
constexpr std::array<Sum, 6> sums{{
    {"Users", "the balances", R"sql(SELECT TOTAL("Balance") FROM "Users")sql",
     R"sql(SELECT SUM("Balance") FROM "Users")sql", true},
    {"Items", "the stock", R"sql(SELECT SUM("Stock") FROM "Items")sql",
     R"sql(SELECT SUM("Stock") FROM "Items")sql"},
    {"Items", "the pictures' bytes", R"sql(SELECT SUM(length("Image")) FROM "Items")sql",
     R"sql(SELECT SUM(octet_length("Image")) FROM "Items")sql"},
    {"History", "the totals", R"sql(SELECT TOTAL("Total") FROM "History")sql",
     R"sql(SELECT SUM("Total") FROM "History")sql", true},
    {"History", "the profits", R"sql(SELECT TOTAL("Profit") FROM "History")sql",
     R"sql(SELECT SUM("Profit") FROM "History")sql", true},
    {"History Archive", "the totals", R"sql(SELECT TOTAL("Total") FROM "History Archive")sql",
     R"sql(SELECT SUM("Total") FROM "History Archive")sql", true},
}};

}  // namespace

// Returns the server's description and the row count of each table, and throws on the first thing
// that stands in the way. The server stays the chosen form of the books after the return.
DatabaseCopied copy_database_to_server(const std::string& url) {
    check_database_url(url, "The connection string");
    const FileHandle file = open_file_books();
    const std::int64_t version = whole_or_zero(file_value(file.get(), "PRAGMA user_version"));
    if (version != schema_version) {
        throw std::runtime_error(
            database_path() + " is at version " + std::to_string(version) +
            " of the database and the server's books at version " + std::to_string(schema_version) +
            (version < schema_version ? ": start the program once on it, which upgrades it, "
                                        "then copy it"
                                      : ": copy it with the program that wrote it"));
    }
    // One read of the file throughout, so the copy and its counts are of the same moment.
    sqlite3_exec(file.get(), "BEGIN", nullptr, nullptr, nullptr);
    // BEGIN alone takes no lock in SQLite: the first SELECT here starts the read that the copy and
    // the comparison then share.
    for (const TableSchema& table : database_tables) {
        if (file_value(file.get(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '" +
                                       std::string(table.name) + "'") != Value{std::int64_t{1}}) {
            throw std::runtime_error(database_path() + " has no table \"" + std::string(table.name) +
                                     "\": start the program once on it, which makes it, then copy it");
        }
    }

    // From here on new Connections go to the server; the file stays readable because its handle is
    // separate from the kept connection that this call closes.
    choose_books_server(url);
    Connection connection = open_server_books();
    check_server_schema(connection);
    DatabaseCopied copied{.server = server_connection::describe_server(connection.server_handle())};

    Transaction transaction(connection);
    std::string holding;
    for (const TableSchema& table : database_tables) {
        // An empty table yields no row and so the empty Value, which differs from 1. The names are
        // gathered first so that one message tells all the tables in the way.
        if (server_value(connection, "SELECT 1 FROM " + quoted_name(table.name) + " LIMIT 1") ==
            Value{std::int64_t{1}}) {
            holding += (holding.empty() ? "\"" : ", \"") + std::string(table.name) + "\"";
        }
    }
    if (!holding.empty()) {
        throw std::runtime_error("The database on the server (" + copied.server + ") already holds rows in " +
                                 holding + "; the books are copied only into books that hold none");
    }
    for (const TableSchema& table : database_tables) {
        copy_table(file.get(), connection, table);
        continue_identities(file.get(), connection, table);
    }
    // Written in the same transaction, so the note exists only if the copy does, and after the
    // identities have moved, so that it cannot take a copied row's ID.
    append_journal(connection, {.who = journal_admin,
                                .action = "Database Copied",
                                .subject = std::filesystem::path(database_path()).filename().string(),
                                .value_new = "server (" + copied.server + ")"});

    const auto refuse = [&](const std::string& what) {
        throw std::runtime_error("The copy on the server (" + copied.server + ") does not agree with " +
                                 database_path() + ": " + what + "; nothing was written");
    };
    for (const TableSchema& table : database_tables) {
        const std::string count = "SELECT COUNT(*) FROM " + quoted_name(table.name);
        const std::int64_t in_file = whole_or_zero(file_value(file.get(), count));
        // The entry just appended above is on the server only, so it is taken off before
        // comparing.
        const std::int64_t journaled = table.name == "Journal" ? 1 : 0;
        const std::int64_t on_server = whole_or_zero(server_value(connection, count)) - journaled;
        if (in_file != on_server) {
            refuse("\"" + std::string(table.name) + "\" holds " + std::to_string(on_server) +
                   " rows there and " + std::to_string(in_file) + " here");
        }
        copied.row_counts.emplace_back(std::string(table.name), in_file);
    }
    for (const Sum& sum : sums) {
        const Value in_file = file_value(file.get(), std::string(sum.file_sql));
        const Value on_server = server_value(connection, std::string(sum.server_sql));
        const bool same = sum.amount ? cents_or_zero(in_file) == cents_or_zero(on_server)
                                     : whole_or_zero(in_file) == whole_or_zero(on_server);
        if (!same) {
            refuse(std::string(sum.what) + " of \"" + std::string(sum.table) + "\" differ");
        }
    }
    // Reached only when the counts and sums agree. The file's COMMIT after it merely ends the
    // read.
    transaction.commit();
    sqlite3_exec(file.get(), "COMMIT", nullptr, nullptr, nullptr);
    return copied;
}
