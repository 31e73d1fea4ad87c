/*
 * Deletes history rows by way of archive_deleted_history and notes the deletion as one journal
 * entry, within one transaction. The entry is built from the identifiers that call returns, not
 * from those asked for, and no entry is added when it returns none.
 */
#include <algorithm>
#include <string>

#include "archive_history.h"
#include "data/data.h"
#include "data/database.h"
#include "journal_row.h"

namespace {

// "3, 7-9, 12": the IDs in order, each run of consecutive ones as its first and last.
std::string identifier_ranges(std::vector<std::int64_t> identifiers) {
    std::sort(identifiers.begin(), identifiers.end());
    std::string text;
    for (std::size_t first = 0; first < identifiers.size();) {
        std::size_t last = first;
        // The bound is tested before the next element is read. From 7, 8, 9, 12 the run stops at
        // 9, because 12 is not 9 + 1, which gives "7-9", and the outer loop goes on from 12. The
        // sort above is what brings consecutive IDs next to each other.
        while (last + 1 < identifiers.size() && identifiers[last + 1] == identifiers[last] + 1) {
            ++last;
        }
        text += (text.empty() ? "" : ", ") + std::to_string(identifiers[first]);
        if (last > first) {
            text += "-" + std::to_string(identifiers[last]);
        }
        first = last + 1;
    }
    return text;
}

std::string rows_text(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " row" : " rows");
}

}  // namespace

void delete_history_rows(const std::vector<Value>& identifiers) {
    Connection connection;
    Transaction transaction(connection);
    const std::vector<std::int64_t> deleted = archive_deleted_history(connection, identifiers);
    if (!deleted.empty()) {
        append_journal(connection,
                       {.who = journal_admin,
                        .action = "History Rows Deleted",
                        .subject = "History",
                        .value_old = rows_text(deleted.size()) + ": " + identifier_ranges(deleted)});
    }
    transaction.commit();
}
