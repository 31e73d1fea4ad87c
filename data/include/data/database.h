// The thin owner of the connections and statements used by every database function of the store. The
// books are kept in one of two forms, chosen once at start: the Data folder's SQLite file Database.db, or
// a PostgreSQL server that several counters share (the setting "Database URL"). Each thread keeps one
// connection to them, opened at its first use and kept, with its statements prepared once: a Connection is
// a handle to it for one call. Inside in_transaction every Connection is the transaction's, so all calls
// write in that one transaction. The statements are written once for both forms: quoted column names,
// parameters ?1, ?2 (turned into $1, $2 for the server) and RETURNING; where the two differ, the store asks
// books_form().
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/data.h"
#include "data/data_root.h"

struct pg_conn;
struct pg_result;

// A failure reported by the books (a constraint, a damaged or missing file, a server that went away);
// carries the engine's own message. code() is SQLite's code of the failure, also for the server, whose
// failures are given the SQLite code of the same kind (a UNIQUE rule broken, a full disk, a lost
// connection) so that callers tell them apart once; sqlstate() is the server's own code, empty for the file.
class DatabaseError : public std::runtime_error {
  public:
    DatabaseError(const std::string& message, int code, std::string sqlstate = {})
        : std::runtime_error(message), code_(code), sqlstate_(std::move(sqlstate)) {}
    int code() const noexcept { return code_; }
    const std::string& sqlstate() const noexcept { return sqlstate_; }

  private:
    int code_;
    std::string sqlstate_;
};

// The server could not be reached, at start or later: which one, and what libpq said.
class ServerUnreachableError : public DatabaseError {
  public:
    ServerUnreachableError(std::string server, std::string reason);
    const std::string& server() const noexcept { return server_; }  // "host H, port P, database D"
    const std::string& reason() const noexcept { return reason_; }

  private:
    std::string server_;
    std::string reason_;
};

// Where the books are kept.
enum class BooksForm {
    file,    // the SQLite file Data/Database.db
    server,  // a PostgreSQL server
};
BooksForm books_form();
// Chooses the server with this libpq connection string for every later connection of every thread, or
// (none) the file again. Done once at start, before any connection; the string is never shown or logged.
void choose_books_server(const std::optional<std::string>& connection_string);
// The connection string chosen; empty for the file.
const std::string& books_server();

class Statement {
  public:
    // A statement of its own, finalized when it goes (for a database that is not the kept connection).
    Statement(sqlite3* database, std::string_view sql);
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();
    void bind(int index, const Value& value);  // index counts from 1, as in SQLite
    bool step();                               // true while a row is available
    void reset();                              // ready to run again, bindings kept
    Value column(int index) const;
    ValueView column_view(int index) const;  // valid until the next step
    int column_count() const;
    Row row() const;
    Rows rows();  // steps through every remaining row

    // The server's form: what the statement is, what was bound and what it gave.
    struct ServerPart;

  private:
    friend class Connection;
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
    };
    Statement(sqlite3* database, std::unique_ptr<sqlite3_stmt, Finalizer> statement, std::string sql,
              std::uint64_t generation);
    sqlite3* database_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
    // A statement of the kept connection goes back to its cache, reset, when it goes: its SQL text and
    // which opening of the connection it belongs to.
    std::string cached_sql_;
    std::uint64_t generation_ = 0;
    std::unique_ptr<ServerPart> server_;
    explicit Statement(std::unique_ptr<ServerPart> server);
};

class Connection {
  public:
    // `create` makes Database.db (readable by its owner only) when it is missing; `existing` refuses a
    // missing file as SQLite would, so that no call ever makes an empty database by reading one.
    enum class Open { existing, create };
    explicit Connection(Open open = Open::existing);
    void execute(const char* sql);
    // The statement prepared once for this text and kept with the connection; a second one while the
    // first is still in use is prepared apart.
    Statement prepare(std::string_view sql);
    // The SQLite file's handle; none on the server.
    sqlite3* handle() const noexcept { return database_; }
    // The server's connection; none on the file.
    pg_conn* server_handle() const noexcept { return server_; }
    // Whether this is the connection of an enclosing in_transaction rather than a call of its own.
    bool joined() const noexcept { return joined_; }
    // Whether a transaction is open on the connection (its own or an enclosing one).
    bool in_transaction_block() const;
    // How many rows the last INSERT, UPDATE or DELETE changed.
    std::int64_t changes() const;
    // For the cleaning up of a destructor: nothing is reported.
    void execute_quietly(const char* sql) noexcept;

  private:
    sqlite3* database_ = nullptr;
    pg_conn* server_ = nullptr;
    bool joined_ = false;
};

// Closes this thread's kept connection, finalizing its statements; the next call opens it again. Done
// before Database.db is replaced (a restore) and when a process begins a start afresh (the tests).
void close_database();
// How many times this thread has opened Database.db: one for a whole start of the program.
std::uint64_t database_openings();

// BEGIN IMMEDIATE on construction, so that a read-then-write never has to upgrade its lock; rolled back
// unless commit() ran. On a joined connection it is a savepoint inside the enclosing transaction, so an
// inner failure undoes only its own writes and the whole is still committed once, by the outermost.
// On the server a transaction is SERIALIZABLE: it commits only where running it alone, before or after
// every other counter's, would have given the same result, and otherwise fails with a conflict that
// retry_conflicts runs it again for.
class Transaction {
  public:
    explicit Transaction(Connection& connection);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

  private:
    Connection& connection_;
    bool nested_;
    bool open_ = true;
};

[[noreturn]] void throw_database_error(sqlite3* database, int code);

// Whether the failure of an operation's attempt is one to try again after: on the server a conflict with
// another counter (a serialization failure, a deadlock) or a connection lost, whose attempt was rolled
// back or, for a commit whose answer was lost, may have been committed; bounded by the attempt's number.
// Waits a little before answering yes, longer after each attempt. Never on the file, whose writers take
// turns, nor inside an enclosing transaction, which is tried again as a whole.
bool is_retried_conflict(const DatabaseError& failure, int attempt);

// Runs the body, a whole transaction of an operation, and again while its failure is a conflict to retry
// (is_retried_conflict). A body that takes the attempt's number (from 1) is given it, so that it can look
// for what an attempt whose commit's answer was lost wrote.
template <typename Body>
auto retry_conflicts(Body&& body) {
    for (int attempt = 1;; ++attempt) {
        try {
            if constexpr (std::is_invocable_v<Body&, int>) {
                return body(attempt);
            } else {
                return body();
            }
        } catch (const DatabaseError& failure) {
            if (!is_retried_conflict(failure, attempt)) {
                throw;
            }
        }
    }
}
