#include <system_error>

#include "backup_copies.h"
#include "data/backup_state.h"

BackupFault get_backup_fault(const std::exception_ptr& failure) {
    if (!failure) {
        return BackupFault::other;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const backup_copies::BackupError& error) {
        return error.fault();
    } catch (const std::system_error& error) {
        // The folder could not be made, read or renamed in, as the file system said.
        const std::error_category& category = error.code().category();
        if (category == std::generic_category() || category == std::system_category()) {
            return backup_copies::fault_of_error_number(error.code().value());
        }
    } catch (...) {
    }
    return BackupFault::other;
}
