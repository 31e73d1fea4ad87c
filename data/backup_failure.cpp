#include <mutex>
#include <utility>

#include "data/backup_state.h"

namespace {

// Set on the backup's thread, taken on the window's.
std::mutex failure_mutex;
std::optional<BackupFault> failure;

}  // namespace

void set_backup_failure(BackupFault fault) {
    const std::scoped_lock held(failure_mutex);
    failure = fault;
}

std::optional<BackupFault> take_backup_failure() {
    const std::scoped_lock held(failure_mutex);
    return std::exchange(failure, std::nullopt);
}
