// The thin owner of SQLite connections and statements used by every database function of the store.
// Each thread keeps one connection to the Data folder's Database.db, opened at its first use and kept, with
// its statements prepared once: a Connection is a handle to it for one call. Inside in_transaction every
// Connection is the transaction's, so all calls write in that one transaction.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/data.h"
#include "data/data_root.h"

// A failure reported by SQLite (a constraint, a damaged or missing file); carries SQLite's own message.
class DatabaseError : public std::runtime_error {
  public:
    DatabaseError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
    int code() const noexcept { return code_; }

  private:
    int code_;
};

class Statement {
  public:
    // A statement of its own, finalized when it goes (for a database that is not the kept connection).
    Statement(sqlite3* database, std::string_view sql);
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;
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
    sqlite3* handle() const noexcept { return database_; }
    // Whether this is the connection of an enclosing in_transaction rather than a call of its own.
    bool joined() const noexcept { return joined_; }

  private:
    sqlite3* database_ = nullptr;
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
