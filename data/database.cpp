#include "data/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>

namespace {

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

// The connection of the in_transaction in progress on this thread, which every Connection then shares.
thread_local sqlite3* transaction_database = nullptr;

// Makes a connection the shared one for as long as it lives, unless one is shared already.
class SharedConnection {
  public:
    explicit SharedConnection(const Connection& connection) : shares_(transaction_database == nullptr) {
        if (shares_) {
            transaction_database = connection.handle();
        }
    }
    SharedConnection(const SharedConnection&) = delete;
    SharedConnection& operator=(const SharedConnection&) = delete;
    ~SharedConnection() {
        if (shares_) {
            transaction_database = nullptr;
        }
    }

  private:
    bool shares_;
};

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

void throw_database_error(sqlite3* database, int code) {
    const char* message = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    throw DatabaseError(database_path() + ": " + message, code);
}

void close_database() {
    kept.close();
}

std::uint64_t database_openings() {
    return kept.openings;
}

Connection::Connection(Open open) {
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
    const int code = sqlite3_exec(database_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        throw_database_error(database_, code);
    }
}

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
    sqlite3_reset(statement_.get());
}

Value Statement::column(int index) const {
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
    : connection_(connection),
      nested_(connection.joined() || sqlite3_get_autocommit(connection.handle()) == 0) {
    connection_.execute(nested_ ? "SAVEPOINT nested" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (open_) {
        // Nothing can be reported from here; an unfinished write is simply not kept.
        sqlite3_exec(connection_.handle(), nested_ ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK",
                     nullptr, nullptr, nullptr);
    }
}

void Transaction::commit() {
    connection_.execute(nested_ ? "RELEASE nested" : "COMMIT");
    open_ = false;
}

void in_transaction(const std::function<void()>& writes) {
    Connection connection;
    Transaction transaction(connection);
    const SharedConnection shared(connection);
    writes();
    transaction.commit();
}
