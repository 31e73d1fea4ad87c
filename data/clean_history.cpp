#include "archive_history.h"
#include "data/data.h"
#include "data/database.h"
#include "journal_row.h"

namespace {

constexpr std::int64_t rows_that_trigger_trimming = 500;
constexpr std::int64_t rows_kept = 120;

}  // namespace

bool clean_history(const std::function<void()>& before_trimming) {
    Connection connection;
    {
        Transaction transaction(connection);
        Statement count = connection.prepare("SELECT COUNT(*) FROM History");
        count.step();
        const std::int64_t rows = std::get<std::int64_t>(count.column(0));
        if (rows < rows_that_trigger_trimming) {
            return false;  // nothing written: the transaction simply ends
        }
        // Inside the transaction, so nothing can write between it and the trim.
        if (before_trimming) {
            before_trimming();
        }
        // The trimmed rows move to the archive in the same transaction: each row is in one of the two.
        const std::int64_t moved = archive_older_history(connection, rows_kept);
        append_journal(connection, {.who = journal_admin,
                                    .action = "History Trimmed",
                                    .subject = std::to_string(moved) + " rows moved to History Archive",
                                    .value_old = std::to_string(rows) + " rows",
                                    .value_new = std::to_string(rows - moved) + " rows"});
        transaction.commit();
    }
    // Gives the pages the move left free back to the file system, so neither the file nor its backups
    // keep them. A database made before the archive has no incremental mode; there this does nothing.
    if (!connection.joined() && books_form() == BooksForm::file) {
        connection.execute("PRAGMA incremental_vacuum");
    }
    return true;
}
