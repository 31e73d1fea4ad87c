// The thin owner of SQLite connections and statements used by every database function of the store.
// Each function opens its own Connection to the Data folder's Database.db and lets it close on return; inside
// in_transaction every Connection is the transaction's own, so all calls write in that one transaction.
#pragma once

#include <sqlite3.h>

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
    Statement(sqlite3* database, std::string_view sql);
    void bind(int index, const Value& value);  // index counts from 1, as in SQLite
    bool step();                               // true while a row is available
    void reset();                              // ready to run again, bindings kept
    Value column(int index) const;
    int column_count() const;
    Row row() const;
    Rows rows();  // steps through every remaining row

  private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
    };
    sqlite3* database_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

class Connection {
  public:
    enum class Open { existing, create };
    explicit Connection(Open open = Open::existing);
    void execute(const char* sql);
    Statement prepare(std::string_view sql) { return Statement(database_, sql); }
    sqlite3* handle() const noexcept { return database_; }
    // Whether this is the connection of an enclosing in_transaction rather than one of its own.
    bool joined() const noexcept { return owned_ == nullptr; }

  private:
    struct Closer {
        void operator()(sqlite3* database) const noexcept { sqlite3_close_v2(database); }
    };
    std::unique_ptr<sqlite3, Closer> owned_;
    sqlite3* database_ = nullptr;
};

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
