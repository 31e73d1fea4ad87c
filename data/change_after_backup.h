// The copy of the database taken right before a large change, inside the change's transaction.
#pragma once

#include <exception>
#include <functional>
#include <optional>

#include "data/backup_state.h"

// Runs `change`, which calls the function it is given to make the copy right before it changes anything.
// When the copy cannot be made, its failure goes on through the change, which undoes whatever it began, and
// its fault is returned; a damaged database is thrown on, and so is any other failure of the change.
std::optional<BackupFault> change_after_backup(
    const std::function<void(const std::function<void()>& backup)>& change);
