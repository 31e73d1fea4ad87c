#include "change_after_backup.h"
#include "data/database.h"
#include "data/operations_entry.h"

std::variant<HistoryTrimmed, BackupNotMade> trim_history() {
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([]() -> std::variant<HistoryTrimmed, BackupNotMade> {
        HistoryTrimmed done;
        // clean_history takes the copy inside its transaction, once it knows the trim is due.
        if (const std::optional<BackupFault> fault =
                change_after_backup([&done](const auto& backup) { done.trimmed = clean_history(backup); })) {
            return BackupNotMade{*fault};
        }
        return done;
    });
}
