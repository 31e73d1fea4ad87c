/*
 * Runs a caller's change and sorts its exceptions by origin: the backup function notes its own
 * failure before rethrowing it, so the outer catch can tell it from a failure of the change.
 */
#include "books/change_after_backup.h"

#include <exception>

#include "data/backup_state.h"
#include "data/data.h"
#include "ui/popups.h"

bool change_after_backup(const std::function<void(const std::function<void()>& backup)>& change) {
    std::exception_ptr backup_failure;
    const auto backup = [&backup_failure] {
        try {
            backup_database_before_change();
        } catch (...) {
            backup_failure = std::current_exception();
            throw;  // through the change, which undoes whatever it began
        }
    };
    try {
        change(backup);
    } catch (...) {
        // With nothing noted, the change itself threw, and that goes on to the caller.
        if (!backup_failure || get_backup_fault(backup_failure) == BackupFault::database_damaged) {
            throw;
        }
        window_popup_general(
            {.title = "Backup Failed",
             .icon = "warning",
             .text = "The backup before this change could not be made, so nothing was changed.",
             .button_true = "Okay"});
        return false;
    }
    return true;
}
