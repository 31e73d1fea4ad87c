#include "data/data.h"
#include "data/database.h"

namespace {

constexpr std::int64_t rows_that_trigger_trimming = 500;
constexpr std::int64_t rows_kept = 120;

}  // namespace

bool clean_history(const std::function<void()>& before_trimming) {
    Connection connection;
    Transaction transaction(connection);
    Statement count = connection.prepare("SELECT COUNT(*) FROM History");
    count.step();
    if (std::get<std::int64_t>(count.column(0)) < rows_that_trigger_trimming) {
        return false;  // nothing written: the transaction simply ends
    }
    // Inside the transaction, so nothing can write between it and the trim.
    if (before_trimming) {
        before_trimming();
    }
    Statement trim = connection.prepare(
        "DELETE FROM History WHERE rowid NOT IN (SELECT rowid FROM History ORDER BY rowid DESC LIMIT ?1)");
    trim.bind(1, rows_kept);
    trim.step();
    transaction.commit();
    return true;
}
