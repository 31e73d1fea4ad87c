// A read transaction on a connection: every statement in it sees the database as it was when the first one
// began, so that a write committed meanwhile (a trim moving rows to the archive) is seen whole or not at all.
#pragma once

#include <sqlite3.h>

#include "data/database.h"

class ReadTransaction {
  public:
    // Inside a transaction already open on the connection (an in_transaction), its view is the one read.
    explicit ReadTransaction(Connection& connection)
        : connection_(connection),
          own_(!connection.joined() && sqlite3_get_autocommit(connection.handle()) != 0) {
        if (own_) {
            connection_.execute("BEGIN");
        }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    // Ended however the read ends, a failure of the reader's own included: a read writes nothing to undo.
    ~ReadTransaction() {
        if (own_ && sqlite3_get_autocommit(connection_.handle()) == 0) {
            sqlite3_exec(connection_.handle(), "COMMIT", nullptr, nullptr, nullptr);
        }
    }

  private:
    Connection& connection_;
    bool own_;
};
