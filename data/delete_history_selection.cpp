#include "change_after_backup.h"
#include "data/database.h"
#include "data/operations_entry.h"

std::variant<HistoryRowsDeleted, BackupNotMade> delete_history_selection(
    const std::vector<Value>& identifiers) {
    // A large deletion can be undone from the copy made right before it, under the deletion's own lock so
    // that nothing is written between the two. Tried again, as a whole, when another counter's
    // transaction conflicts with it.
    return retry_conflicts([&identifiers]() -> std::variant<HistoryRowsDeleted, BackupNotMade> {
        if (const std::optional<BackupFault> fault = change_after_backup([&identifiers](const auto& backup) {
                Connection connection;
                Transaction transaction(connection);
                if (identifiers.size() > history_rows_deleted_without_backup) {
                    backup();
                }
                delete_history_rows(identifiers);
                transaction.commit();
            })) {
            return BackupNotMade{*fault};
        }
        return HistoryRowsDeleted{};
    });
}
