#include <stdexcept>
#include <string>

#include "backup_copies.h"
#include "data/journal.h"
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

}  // namespace

void restore_server_books(const fs::path& copy, const fs::path& aside) {
    Connection connection;
    const std::string server = server_connection::describe_server(connection.server_handle());
    const CountersExcluded excluded(connection);
    if (!excluded.held()) {
        throw std::runtime_error("another counter is connected to the books on the server (" + server +
                                 "); close the program at every counter first");
    }
    backup_copies::make_copy(aside);
    const ProgramRun run =
        run_program({"pg_restore", "--clean", "--if-exists", "--single-transaction", "--exit-on-error",
                     "--no-owner", "--no-password", "--dbname=" + books_server(), copy.string()},
                    {"PGCONNECT_TIMEOUT=10"});
    if (run.status != 0) {
        throw std::runtime_error("the backup " + copy.string() + " could not be put back on the server (" +
                                 server + "), which was left as it was: " + run.error);
    }
    append_journal(connection, {.who = journal_admin,
                                .action = "Database Restored",
                                .subject = copy.filename().string(),
                                .value_old = aside.filename().string()});
}
