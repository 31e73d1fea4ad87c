#include "change_after_backup.h"
#include "data/operations_entry.h"

std::variant<HistoryTrimmed, BackupNotMade> trim_history() {
    HistoryTrimmed done;
    // clean_history takes the copy inside its transaction, once it knows the trim is due.
    if (const std::optional<BackupFault> fault =
            change_after_backup([&done](const auto& backup) { done.trimmed = clean_history(backup); })) {
        return BackupNotMade{*fault};
    }
    return done;
}
