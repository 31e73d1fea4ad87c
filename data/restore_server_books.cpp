#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "backup_copies.h"
#include "data/journal.h"
#include "data/schema.h"
#include "journal_row.h"
#include "run_program.h"
#include "server_backups.h"
#include "server_connection.h"

namespace fs = std::filesystem;

namespace {

// The books to this process alone while it lives: its own mark of a counter let go, then the counters'
// lock taken whole, which no other counter's connection then holds; given back as it was at the end.
class CountersExcluded {
  public:
    explicit CountersExcluded(Connection& connection) : connection_(connection) {
        const std::string keys = std::to_string(counters_lock_key) + ", hashtext(current_schema())";
        connection_.execute(("SELECT pg_advisory_unlock_shared(" + keys + ")").c_str());
        Statement take = connection_.prepare("SELECT pg_try_advisory_lock(" + keys + ")");
        take.step();
        held_ = value_boolean(take.column(0));
    }
    ~CountersExcluded() {
        const std::string keys = std::to_string(counters_lock_key) + ", hashtext(current_schema())";
        if (held_) {
            connection_.execute_quietly(("SELECT pg_advisory_unlock(" + keys + ")").c_str());
        }
        connection_.execute_quietly(("SELECT pg_try_advisory_lock_shared(" + keys + ")").c_str());
    }
    CountersExcluded(const CountersExcluded&) = delete;
    CountersExcluded& operator=(const CountersExcluded&) = delete;
    bool held() const noexcept { return held_; }

  private:
    Connection& connection_;
    bool held_ = false;
};

// The copy's rows as pg_restore writes them for a database that holds the tables already: COPY blocks
// and the sequences' setval, in an order that respects the references. Read into `script`, readable by
// its owner only, and gone with the object.
class RestoreScript {
  public:
    RestoreScript(const fs::path& copy, fs::path script) : script_(std::move(script)) {
        fs::remove(script_);
        const int descriptor = ::open(script_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            throw std::runtime_error(script_.string() + " could not be made: " + std::strerror(errno));
        }
        ::close(descriptor);
        const ProgramRun run = run_program(
            {"pg_restore", "--data-only", "--no-owner", "--file=" + script_.string(), copy.string()});
        if (run.status != 0) {
            throw std::runtime_error("the backup " + copy.string() +
                                     " cannot be put back: pg_restore could not read it: " + run.error);
        }
    }
    ~RestoreScript() {
        std::error_code ignored;
        fs::remove(script_, ignored);
    }
    RestoreScript(const RestoreScript&) = delete;
    RestoreScript& operator=(const RestoreScript&) = delete;
    const fs::path& path() const noexcept { return script_; }

  private:
    fs::path script_;
};

// One COPY block of the script, its rows sent as they are read.
void copy_rows(PGconn* server, const std::string& command, std::istream& script) {
    const server_connection::Result started(PQexec(server, command.c_str()));
    if (PQresultStatus(started.get()) != PGRES_COPY_IN) {
        server_connection::throw_server_error(server, started.get());
    }
    bool sent = true;
    for (std::string line; std::getline(script, line) && line != "\\.";) {
        line += '\n';
        sent = sent && PQputCopyData(server, line.data(), static_cast<int>(line.size())) == 1;
    }
    if (PQputCopyEnd(server, sent ? nullptr : "the rows could not be sent") != 1) {
        server_connection::throw_server_error(server, nullptr);
    }
    server_connection::Result ended(PQgetResult(server));
    while (PGresult* more = PQgetResult(server)) {
        PQclear(more);
    }
    if (PQresultStatus(ended.get()) != PGRES_COMMAND_OK) {
        server_connection::throw_server_error(server, ended.get());
    }
}

// The script's own session settings are left out: its COPY and setval name their schema, and the
// program's session (its search path among them) goes on after the restore. So are psql's commands
// (\restrict and the like), which are psql's own and not the server's.
bool is_session_setting(std::string_view line) {
    return line.starts_with("SET ") || line.starts_with("SELECT pg_catalog.set_config(") ||
           line.starts_with('\\');
}

}  // namespace

void restore_server_books(const fs::path& copy, const fs::path& aside) {
    Connection connection;
    PGconn* server = connection.server_handle();
    const std::string described = server_connection::describe_server(server);
    const CountersExcluded excluded(connection);
    if (!excluded.held()) {
        throw std::runtime_error("another counter is connected to the books on the server (" + described +
                                 "); close the program at every counter first");
    }
    const RestoreScript script(copy, aside.parent_path() / (copy.filename().string() + ".restoring"));
    backup_copies::make_copy(aside);
    // The books' rows replaced by the copy's and the restore journaled, in one transaction: a restore cut
    // short leaves the books as they were.
    try {
        Transaction transaction(connection);
        connection.execute("SET LOCAL statement_timeout = 0");
        for (auto table = database_tables.rbegin(); table != database_tables.rend(); ++table) {
            connection.execute(("DELETE FROM \"" + std::string(table->name) + "\"").c_str());
        }
        connection.execute(R"sql(DELETE FROM "Schema Version")sql");
        std::ifstream rows(script.path());
        std::string statement;
        for (std::string line; std::getline(rows, line);) {
            if (statement.empty() && (line.empty() || line.starts_with("--") || is_session_setting(line))) {
                continue;
            }
            if (statement.empty() && line.starts_with("COPY ") && line.ends_with(" FROM stdin;")) {
                copy_rows(server, line, rows);
                continue;
            }
            statement += line + "\n";
            if (line.ends_with(";")) {
                connection.execute(statement.c_str());
                statement.clear();
            }
        }
        if (rows.bad()) {
            throw std::runtime_error(script.path().string() + " could not be read");
        }
        append_journal(connection, {.who = journal_admin,
                                    .action = "Database Restored",
                                    .subject = copy.filename().string(),
                                    .value_old = aside.filename().string()});
        transaction.commit();
    } catch (const std::exception& failure) {
        throw std::runtime_error("the backup " + copy.string() + " could not be put back on the server (" +
                                 described + "), which was left as it was: " + failure.what());
    }
}
