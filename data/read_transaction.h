// A read transaction on a connection: every statement in it sees the database as it was when the first one
// began, so that a write committed meanwhile (a trim moving rows to the archive) is seen whole or not at all.
#pragma once

#include "data/database.h"

class ReadTransaction {
  public:
    // Inside a transaction already open on the connection (an in_transaction), its view is the one read.
    // The server's reads see one snapshot only in a transaction of at least REPEATABLE READ.
    explicit ReadTransaction(Connection& connection)
        : connection_(connection), own_(!connection.joined() && !connection.in_transaction_block()) {
        if (own_) {
            connection_.execute(books_form() == BooksForm::server
                                    ? "BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"
                                    : "BEGIN");
        }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    // Ended however the read ends, a failure of the reader's own included: a read writes nothing to undo.
    ~ReadTransaction() {
        if (own_ && connection_.in_transaction_block()) {
            connection_.execute_quietly("COMMIT");
        }
    }

  private:
    Connection& connection_;
    bool own_;
};
