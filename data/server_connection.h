// The server's side of data/database.h: the thread's kept connection to the PostgreSQL server, the
// statements' texts as the server takes them, and its failures as DatabaseError.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/database.h"

namespace server_connection {

struct ResultClear {
    void operator()(PGresult* result) const noexcept { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClear>;

// A statement's text for the server: ?N written $N, a lone ? numbered as SQLite numbers it, and the
// one-word table names the statements write bare (Users, History) quoted, since the server's tables keep
// the names' letter case as the file's do. Texts in quotes are left as they are.
struct ServerText {
    std::string text;
    int parameters = 0;
};
ServerText translate_sql(std::string_view sql);

// The thread's kept connection, opened (or opened again, after it was lost) for the server chosen now.
// Throws ServerUnreachableError when it cannot be reached, and DatabaseError when it was lost inside a
// transaction of this thread, whose writes are then gone: a new connection would write the rest alone.
PGconn* kept_connection();
void close_kept_connection() noexcept;
std::uint64_t kept_openings() noexcept;

// Transactions open on the thread's kept connection, which a lost connection is not replaced under.
void transaction_began() noexcept;
void transaction_ended() noexcept;
int open_transactions() noexcept;

// Runs one statement with its values (the statement prepared once on the connection and kept), or throws
// its failure. The rows it changed are kept for changes().
Result run_statement(PGconn* connection, const ServerText& text, const std::vector<Value>& values);
// Runs statements without values (several, separated by semicolons), or throws their failure.
void execute(PGconn* connection, const char* sql);
std::int64_t last_changes() noexcept;

// The failure a result or the connection reports, as DatabaseError with SQLite's code of its kind.
[[noreturn]] void throw_server_error(PGconn* connection, const PGresult* result);
// "host H, port P, database D", for messages: never the connection string, which may hold more.
std::string describe_server(PGconn* connection);

}  // namespace server_connection

// What a server statement keeps between its calls.
struct Statement::ServerPart {
    PGconn* connection = nullptr;
    server_connection::ServerText text;
    std::vector<Value> values;
    server_connection::Result result;
    bool ran = false;
    int row = -1;
    int rows = 0;
    std::vector<Blob> bytes;  // the current row's pictures, decoded once for column_view
};
