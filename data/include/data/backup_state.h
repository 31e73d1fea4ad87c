// What the backups leave for the rest of the program: why the day's copy could not be made, kept until the
// Admin Control Panel tells the administrator, and a hook with which a test holds a copy half made.
#pragma once

#include <exception>
#include <functional>
#include <optional>

// Why a copy could not be made, as the administrator is told.
enum class BackupFault { disk_full, folder_not_writable, database_damaged, other };

// The kind of a backup's failure: the disk or the folder as the system or SQLite reported it, or the
// database when SQLite or the copy's integrity check found it damaged; other for anything else.
BackupFault get_backup_fault(const std::exception_ptr& failure);

// The failure of the day's copy, set from the backup's thread and taken once by the panel, so that it is
// told once per start. Taking it leaves none.
void set_backup_failure(BackupFault fault);
std::optional<BackupFault> take_backup_failure();

// Called after each step of a copy, while the database is free for writers; none unless a test sets one.
void set_backup_step_hook(std::function<void()> hook);
