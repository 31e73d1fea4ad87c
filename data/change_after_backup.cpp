/*
 * Tells a failed copy from a failed change by keeping the copy's exception as it passes through
 * the change.
 */
#include "change_after_backup.h"

#include "data/data.h"

std::optional<BackupFault> change_after_backup(
    const std::function<void(const std::function<void()>& backup)>& change) {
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
        // Nothing was kept, so the change itself failed and its own exception goes on to the
        // caller.
        if (!backup_failure) {
            throw;
        }
        const BackupFault fault = get_backup_fault(backup_failure);
        if (fault == BackupFault::database_damaged) {
            throw;
        }
        return fault;
    }
    return std::nullopt;
}
