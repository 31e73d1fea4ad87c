#include "data/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "server_connection.h"

namespace {

namespace server = server_connection;

// The form of the books for every thread, chosen at start before any connection is opened.
struct BooksChoice {
    BooksForm form = BooksForm::file;
    std::string server;
};

BooksChoice& books_choice() {
    static BooksChoice choice;
    return choice;
}

// Long enough that a short lock held by another connection is waited out, short enough that a stuck
// lock surfaces as an error instead of a hang.
constexpr int busy_timeout_milliseconds = 5000;
// Statements are kept by their text; texts made for a number of rows (a deletion of many) would grow the
// cache without end, so past this many the rest are finalized after use.
constexpr std::size_t kept_statements_limit = 256;

struct Closer {
    void operator()(sqlite3* database) const noexcept { sqlite3_close_v2(database); }
};

// The thread's one connection, the file it was opened on and its prepared statements.
struct KeptConnection {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    std::unique_ptr<sqlite3, Closer> database;
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>> statements;
    std::size_t statement_count = 0;
    std::uint64_t generation = 0;  // which opening the statements belong to
    std::uint64_t openings = 0;

    void close() noexcept {
        for (auto& [sql, idle] : statements) {
            for (sqlite3_stmt* statement : idle) {
                sqlite3_finalize(statement);
            }
        }
        statements.clear();
        statement_count = 0;
        database.reset();  // close_v2: a statement still in use keeps it until it is finalized
        path.clear();
        ++generation;
    }
    KeptConnection() = default;
    KeptConnection(const KeptConnection&) = delete;
    KeptConnection& operator=(const KeptConnection&) = delete;
    ~KeptConnection() { close(); }
};

thread_local KeptConnection kept;

// The connection of the in_transaction in progress on this thread, which every Connection then shares:
// the file's or the server's.
thread_local sqlite3* transaction_database = nullptr;
thread_local pg_conn* transaction_server = nullptr;

// Makes a connection the shared one for as long as it lives, unless one is shared already.
class SharedConnection {
  public:
    SharedConnection(sqlite3* database, pg_conn* server)
        : shares_(transaction_database == nullptr && transaction_server == nullptr) {
        if (shares_) {
            transaction_database = database;
            transaction_server = server;
        }
    }
    SharedConnection(const SharedConnection&) = delete;
    SharedConnection& operator=(const SharedConnection&) = delete;
    ~SharedConnection() {
        if (shares_) {
            transaction_database = nullptr;
            transaction_server = nullptr;
        }
    }

  private:
    bool shares_;
};

constexpr Oid bool_type = 16;
constexpr Oid bytea_type = 17;
constexpr Oid int8_type = 20;
constexpr Oid int2_type = 21;
constexpr Oid int4_type = 23;
constexpr Oid oid_type = 26;
constexpr Oid float4_type = 700;
constexpr Oid float8_type = 701;
constexpr Oid numeric_type = 1700;

int hex_digit(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

// A picture as the server writes it in a text result: \x and two hexadecimal digits for each byte.
Blob decode_bytes(std::string_view text) {
    if (!text.starts_with("\\x") || text.size() % 2 != 0) {
        throw DatabaseError("The books' server sent bytes in a form the program does not read",
                            SQLITE_MISMATCH);
    }
    Blob bytes;
    bytes.reserve((text.size() - 2) / 2);
    for (std::size_t at = 2; at + 1 < text.size(); at += 2) {
        const int high = hex_digit(text[at]);
        const int low = hex_digit(text[at + 1]);
        if (high < 0 || low < 0) {
            throw DatabaseError("The books' server sent bytes in a form the program does not read",
                                SQLITE_MISMATCH);
        }
        bytes.push_back(static_cast<std::byte>(high * 16 + low));
    }
    return bytes;
}

double read_double(std::string_view text) {
    double number = 0;
    if (text == "Infinity" || text == "-Infinity" || text == "NaN") {
        throw DatabaseError("The books' server holds a number that is not finite", SQLITE_MISMATCH);
    }
    const auto read = std::from_chars(text.data(), text.data() + text.size(), number);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size()) {
        throw DatabaseError("The books' server sent a number the program does not read: " + std::string(text),
                            SQLITE_MISMATCH);
    }
    return number;
}

std::int64_t read_whole(std::string_view text) {
    std::int64_t number = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), number);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size()) {
        throw DatabaseError("The books' server sent a number the program does not read: " + std::string(text),
                            SQLITE_MISMATCH);
    }
    return number;
}

// A value of the server's text result as the file's would be: whole numbers, truth values (1 or 0) and
// sums without a fraction as 64-bit numbers, the others as doubles, texts, bytes or none.
template <typename Result, typename Bytes>
Result server_value(const PGresult* result, int row, int column, Oid type, Bytes&& bytes) {
    if (PQgetisnull(result, row, column) != 0) {
        return std::monostate{};
    }
    const std::string_view text(PQgetvalue(result, row, column),
                                static_cast<std::size_t>(PQgetlength(result, row, column)));
    switch (type) {
        case int8_type:
        case int4_type:
        case int2_type:
        case oid_type:
            return read_whole(text);
        case bool_type:
            return std::int64_t{text == "t" ? 1 : 0};
        case float4_type:
        case float8_type:
            return read_double(text);
        case numeric_type:
            if (text.find_first_of(".eE") == std::string_view::npos) {
                return read_whole(text);
            }
            return read_double(text);
        case bytea_type:
            return bytes(text);
        default:
            if constexpr (std::is_same_v<Result, Value>) {
                return std::string(text);
            } else {
                return text;
            }
    }
}

[[noreturn]] void throw_missing_database(const std::string& path) {
    throw DatabaseError(path + ": unable to open database file", SQLITE_CANTOPEN);
}

// The kept connection, opened (or opened again) so that it is one of the file now at the path: a file
// deleted or replaced since is never written through the connection to the old one.
sqlite3* kept_database(Connection::Open open) {
    const std::string path = database_path();
    struct stat file {};
    bool exists = ::stat(path.c_str(), &file) == 0;
    if (!exists && open == Connection::Open::create) {
        // A new database is readable by its owner only (SQLite would make it 0644); its journal takes the
        // same permissions. An empty file is an empty database.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        exists = ::stat(path.c_str(), &file) == 0;
    }
    if (!exists) {
        kept.close();
        throw_missing_database(path);
    }
    // An empty file is a database begun anew: it is opened afresh too, with nothing of the one it was.
    if (kept.database && kept.path == path && kept.device == file.st_dev && kept.inode == file.st_ino &&
        file.st_size != 0) {
        return kept.database.get();
    }
    kept.close();
    sqlite3* database = nullptr;
    const int code =
        sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, Closer> owned(database);  // SQLite hands out a handle even on failure
    if (code != SQLITE_OK) {
        const std::string message = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code);
        throw DatabaseError(path + ": " + message, code);
    }
    sqlite3_extended_result_codes(database, 1);
    sqlite3_busy_timeout(database, busy_timeout_milliseconds);
    kept.database = std::move(owned);
    kept.path = path;
    kept.device = file.st_dev;
    kept.inode = file.st_ino;
    ++kept.openings;
    return database;
}

}  // namespace

BooksForm books_form() {
    return books_choice().form;
}

void choose_books_server(const std::optional<std::string>& connection_string) {
    close_database();
    BooksChoice& choice = books_choice();
    choice.form = connection_string ? BooksForm::server : BooksForm::file;
    choice.server = connection_string.value_or("");
}

const std::string& books_server() {
    return books_choice().server;
}

void throw_database_error(sqlite3* database, int code) {
    const char* message = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    throw DatabaseError(database_path() + ": " + message, code);
}

void close_database() {
    kept.close();
    server::close_kept_connection();
}

std::uint64_t database_openings() {
    return kept.openings + server::kept_openings();
}

Connection::Connection(Open open) {
    if (books_form() == BooksForm::server) {
        if (transaction_server != nullptr) {
            // A failure inside a transaction ends it on the server: the rest of the action is refused.
            if (PQtransactionStatus(transaction_server) != PQTRANS_INTRANS) {
                throw DatabaseError("The books' server (" + server::describe_server(transaction_server) +
                                        "): the transaction was ended by an earlier failure",
                                    SQLITE_ABORT, "25P02");
            }
            server_ = transaction_server;
            joined_ = true;
            return;
        }
        server_ = server::kept_connection();
        return;
    }
    if (transaction_database != nullptr) {
        // Some failures (a full disk, an I/O error) make SQLite roll the whole transaction back by itself.
        // Going on would commit every later write alone, so the rest of the action is refused instead.
        if (sqlite3_get_autocommit(transaction_database) != 0) {
            throw DatabaseError(database_path() + ": the transaction was ended by an earlier failure",
                                SQLITE_ABORT);
        }
        database_ = transaction_database;
        joined_ = true;
        return;
    }
    database_ = kept_database(open);
}

Statement Connection::prepare(std::string_view sql) {
    if (server_ != nullptr) {
        auto part = std::make_unique<Statement::ServerPart>();
        part->connection = server_;
        part->text = server::translate_sql(sql);
        return Statement(std::move(part));
    }
    std::string text(sql);
    if (database_ == kept.database.get()) {
        if (auto found = kept.statements.find(text);
            found != kept.statements.end() && !found->second.empty()) {
            sqlite3_stmt* statement = found->second.back();
            found->second.pop_back();
            --kept.statement_count;
            return Statement(database_, std::unique_ptr<sqlite3_stmt, Statement::Finalizer>(statement),
                             std::move(text), kept.generation);
        }
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v3(database_, text.data(), static_cast<int>(text.size()),
                                            SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        std::unique_ptr<sqlite3_stmt, Statement::Finalizer> owned(statement);
        if (code != SQLITE_OK) {
            throw_database_error(database_, code);
        }
        return Statement(database_, std::move(owned), std::move(text), kept.generation);
    }
    return Statement(database_, sql);
}

void Connection::execute(const char* sql) {
    if (server_ != nullptr) {
        server::execute(server_, server::translate_sql(sql).text.c_str());
        return;
    }
    const int code = sqlite3_exec(database_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        throw_database_error(database_, code);
    }
}

bool Connection::in_transaction_block() const {
    if (server_ != nullptr) {
        return PQtransactionStatus(server_) != PQTRANS_IDLE;
    }
    return sqlite3_get_autocommit(database_) == 0;
}

std::int64_t Connection::changes() const {
    if (server_ != nullptr) {
        return server::last_changes();
    }
    return sqlite3_changes64(database_);
}

void Connection::execute_quietly(const char* sql) noexcept {
    if (server_ != nullptr) {
        PQclear(PQexec(server_, sql));
        return;
    }
    sqlite3_exec(database_, sql, nullptr, nullptr, nullptr);
}

Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;

Statement::Statement(std::unique_ptr<ServerPart> server) : database_(nullptr), server_(std::move(server)) {}

Statement::Statement(sqlite3* database, std::unique_ptr<sqlite3_stmt, Finalizer> statement, std::string sql,
                     std::uint64_t generation)
    : database_(database),
      statement_(std::move(statement)),
      cached_sql_(std::move(sql)),
      generation_(generation) {}

Statement::~Statement() {
    if (!statement_ || cached_sql_.empty() || generation_ != kept.generation ||
        kept.statement_count >= kept_statements_limit) {
        return;  // finalized by its owner
    }
    // Back to the cache, ready for the next call: no read left open, no value of this call kept.
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
    kept.statements[cached_sql_].push_back(statement_.release());
    ++kept.statement_count;
}

Statement::Statement(sqlite3* database, std::string_view sql) : database_(database) {
    sqlite3_stmt* statement = nullptr;
    const int code =
        sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    statement_.reset(statement);
    if (code != SQLITE_OK) {
        throw_database_error(database, code);
    }
}

void Statement::bind(int index, const Value& value) {
    if (server_) {
        if (const auto* number = std::get_if<double>(&value); number != nullptr && !std::isfinite(*number)) {
            throw DatabaseError("The books' server: a number that is not finite cannot be stored",
                                SQLITE_MISMATCH);
        }
        if (index < 1 || index > server_->text.parameters) {
            throw DatabaseError(
                "The books' server: no parameter " + std::to_string(index) + " in the statement",
                SQLITE_RANGE);
        }
        server_->values.resize(static_cast<std::size_t>(server_->text.parameters));
        server_->values[static_cast<std::size_t>(index - 1)] = value;
        return;
    }
    sqlite3_stmt* statement = statement_.get();
    const int code = std::visit(
        [&](const auto& item) -> int {
            using Type = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<Type, std::monostate>) {
                return sqlite3_bind_null(statement, index);
            } else if constexpr (std::is_same_v<Type, std::int64_t>) {
                return sqlite3_bind_int64(statement, index, item);
            } else if constexpr (std::is_same_v<Type, double>) {
                // SQLite would store an infinity and read a NaN back as NULL; money must stay a number.
                if (!std::isfinite(item)) {
                    throw DatabaseError(database_path() + ": a number that is not finite cannot be stored",
                                        SQLITE_MISMATCH);
                }
                return sqlite3_bind_double(statement, index, item);
            } else if constexpr (std::is_same_v<Type, std::string>) {
                return sqlite3_bind_text64(statement, index, item.data(), item.size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8);
            } else {
                // An empty picture is still a blob, not NULL: zeroblob keeps the type.
                if (item.empty()) {
                    return sqlite3_bind_zeroblob(statement, index, 0);
                }
                return sqlite3_bind_blob64(statement, index, item.data(), item.size(), SQLITE_TRANSIENT);
            }
        },
        value);
    if (code != SQLITE_OK) {
        throw_database_error(database_, code);
    }
}

bool Statement::step() {
    if (server_) {
        ServerPart& part = *server_;
        if (!part.ran) {
            part.result = server::run_statement(part.connection, part.text, part.values);
            part.ran = true;
            part.row = -1;
            part.rows = PQntuples(part.result.get());
            part.types.resize(static_cast<std::size_t>(PQnfields(part.result.get())));
            for (std::size_t column = 0; column < part.types.size(); ++column) {
                part.types[column] = PQftype(part.result.get(), static_cast<int>(column));
            }
        }
        part.bytes.clear();
        if (part.row < part.rows) {
            ++part.row;
        }
        return part.row < part.rows;
    }
    const int code = sqlite3_step(statement_.get());
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    throw_database_error(database_, code);
}

void Statement::reset() {
    if (server_) {
        server_->result.reset();
        server_->ran = false;
        server_->row = -1;
        server_->rows = 0;
        server_->types.clear();
        server_->bytes.clear();
        return;
    }
    sqlite3_reset(statement_.get());
}

Value server_connection::result_value(const PGresult* result, int row, int column) {
    return server_value<Value>(result, row, column, PQftype(result, column),
                               [](std::string_view text) -> Value { return decode_bytes(text); });
}

Value Statement::column(int index) const {
    if (server_) {
        const ServerPart& part = *server_;
        if (part.row < 0 || part.row >= part.rows || index < 0 ||
            std::cmp_greater_equal(index, part.types.size())) {
            return std::monostate{};
        }
        return server_value<Value>(part.result.get(), part.row, index,
                                   part.types[static_cast<std::size_t>(index)],
                                   [](std::string_view text) -> Value { return decode_bytes(text); });
    }
    sqlite3_stmt* statement = statement_.get();
    switch (sqlite3_column_type(statement, index)) {
        case SQLITE_INTEGER:
            return std::int64_t{sqlite3_column_int64(statement, index)};
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, index);
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const std::byte*>(sqlite3_column_blob(statement, index));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, index));
            return size == 0 ? Blob{} : Blob(bytes, bytes + size);
        }
        default:
            return std::monostate{};
    }
}

ValueView Statement::column_view(int index) const {
    if (server_) {
        ServerPart& part = *server_;
        if (part.row < 0 || part.row >= part.rows || index < 0 ||
            std::cmp_greater_equal(index, part.types.size())) {
            return std::monostate{};
        }
        return server_value<ValueView>(part.result.get(), part.row, index,
                                       part.types[static_cast<std::size_t>(index)],
                                       [&part](std::string_view text) -> ValueView {
                                           part.bytes.push_back(decode_bytes(text));
                                           return std::span<const std::byte>(part.bytes.back());
                                       });
    }
    sqlite3_stmt* statement = statement_.get();
    switch (sqlite3_column_type(statement, index)) {
        case SQLITE_INTEGER:
            return std::int64_t{sqlite3_column_int64(statement, index)};
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, index);
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            return std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const std::byte*>(sqlite3_column_blob(statement, index));
            return std::span<const std::byte>(
                bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
        }
        default:
            return std::monostate{};
    }
}

int Statement::column_count() const {
    if (server_) {
        return server_->result ? PQnfields(server_->result.get()) : 0;
    }
    return sqlite3_column_count(statement_.get());
}

Row Statement::row() const {
    const int count = column_count();
    Row values;
    values.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        values.push_back(column(index));
    }
    return values;
}

Rows Statement::rows() {
    Rows all;
    while (step()) {
        all.push_back(row());
    }
    return all;
}

// A transaction begun while another is open on the same connection (a call inside one that began its own)
// is a savepoint of it.
Transaction::Transaction(Connection& connection)
    : connection_(connection), nested_(connection.joined() || connection.in_transaction_block()) {
    const bool on_server = books_form() == BooksForm::server;
    connection_.execute(nested_     ? "SAVEPOINT nested"
                        : on_server ? "BEGIN ISOLATION LEVEL SERIALIZABLE"
                                    : "BEGIN IMMEDIATE");
    if (on_server) {
        server::transaction_began();
    }
}

Transaction::~Transaction() {
    if (open_) {
        // Nothing can be reported from here; an unfinished write is simply not kept.
        connection_.execute_quietly(nested_ ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK");
        if (books_form() == BooksForm::server) {
            server::transaction_ended();
        }
    }
}

void Transaction::commit() {
    if (books_form() == BooksForm::server) {
        // The server ends a transaction that met a failure with a ROLLBACK, even when asked to commit.
        if (PQtransactionStatus(connection_.server_handle()) == PQTRANS_INERROR) {
            throw DatabaseError("The books' server (" + server::describe_server(connection_.server_handle()) +
                                    "): the transaction was ended by an earlier failure",
                                SQLITE_ABORT, "25P02");
        }
        if (nested_) {
            connection_.execute("RELEASE nested");
        } else {
            // The other counters hear of a change with its commit, in the same round trip.
            const std::string commit = server::take_change_told()
                                           ? std::string("NOTIFY ") + server::changes_channel + "; COMMIT"
                                           : std::string("COMMIT");
            server::run_before_commit();
            try {
                connection_.execute(commit.c_str());
            } catch (const DatabaseError& failure) {
                if (!failure.sqlstate().starts_with("08")) {
                    throw;
                }
                // The server may have committed before the connection went: whether it did is not known.
                open_ = false;
                server::transaction_ended();
                throw DatabaseError(failure.what(), failure.code(), std::string(commit_answer_lost));
            }
            server::count_committed_write();
        }
        open_ = false;
        server::transaction_ended();
        return;
    }
    connection_.execute(nested_ ? "RELEASE nested" : "COMMIT");
    open_ = false;
}

void in_transaction(const std::function<void()>& writes) {
    retry_conflicts([&] {
        Connection connection;
        Transaction transaction(connection);
        const SharedConnection shared(connection.handle(), connection.server_handle());
        writes();
        transaction.commit();
    });
}
