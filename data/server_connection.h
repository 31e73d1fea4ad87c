// The server's side of data/database.h: the thread's kept connection to the PostgreSQL server, the
// statements' texts as the server takes them, and its failures as DatabaseError.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <functional>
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
    // An INSERT, UPDATE or DELETE of the items or the users, which the other counters' windows show.
    bool changes_shown = false;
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

// The channel every counter listens on for the others' changes to the items and the users. A change
// written inside a transaction is told of with its COMMIT (take_change_told() says whether one is to
// be), one written alone at once.
inline constexpr const char* changes_channel = "tuckbook_books";
bool take_change_told() noexcept;
// How many writes this thread has committed on the server (transactions, and statements run alone).
std::uint64_t committed_writes() noexcept;
void count_committed_write() noexcept;
// Writes committed outside a Transaction (a purchase sent in batches).
void add_committed_writes(std::uint64_t count) noexcept;
// What runs before a COMMIT goes out (set_before_commit_hook), or nothing.
void run_before_commit();
std::function<void()>& before_commit_hook();
// Whether this thread's kept connection listens, from now on and on each connection opened again.
void listen_for_changes();
// The kept connection's socket while it is open and listens; -1 otherwise.
int changes_socket() noexcept;
// Whether another counter told of a change since the last call, or the connection was opened again (what
// came meanwhile was not heard). Reads only what already waits on the socket.
bool take_changes();

// Runs one statement with its values (the statement prepared once on the connection and kept), or throws
// its failure. The rows it changed are kept for changes().
Result run_statement(PGconn* connection, const ServerText& text, const std::vector<Value>& values);
// Runs the statements in order in one round trip (libpq's pipeline mode), each prepared once on the kept
// connection as run_statement prepares it, and gives back each one's result. When one fails the server
// skips the rest; its failure is thrown once every answer is in, and a transaction the statements began is
// left to the caller to roll back.
struct PipelineStep {
    const ServerText* text = nullptr;
    std::vector<Value> values{};
};
std::vector<Result> run_pipeline(PGconn* connection, const std::vector<PipelineStep>& steps);
// A value of a result as Statement::column gives it.
Value result_value(const PGresult* result, int row, int column);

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
    // The result's column types, asked of libpq once a run rather than at every cell: a list of 10,000
    // items reads 40,000 cells.
    std::vector<Oid> types;
    std::vector<Blob> bytes;  // the current row's pictures, decoded once for column_view
};
