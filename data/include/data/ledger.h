// The books as the command line reads and keeps them, without a window: the whole History with its archive,
// a check of the database file, and the backups made, listed and put back by hand.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/data.h"

// Where a row of the whole History stands: still in History, moved to the archive by a trim, or deleted
// by the administrator (kept in the archive).
enum class LedgerPlace { current, archived, deleted };

// How far a read of History reaches: the rows still there, or those of its archive too.
enum class LedgerReach { history, with_archive };

// Every row of History, newest first, and with the archive (when the database has the table) its rows merged
// in by ID, each given to `each` as the database reads it: History's columns in its order, ID first, valid
// only during the call, and where the row stands. Nothing of the whole is held, however long the books are.
// One read transaction, so that a trim running meanwhile is seen before or after, never halfway; a failure
// of `each` ends the read and goes on to the caller.
void read_history_ledger(LedgerReach reach,
                         const std::function<void(std::span<const ValueView> row, LedgerPlace place)>& each);

struct DatabaseCheck {
    std::vector<std::string> faults;                               // one line each; none when sound
    std::vector<std::pair<std::string, std::int64_t>> row_counts;  // every table, by name
    std::vector<std::string> not_yet_made;  // tables of a later version that the next start adds
    std::int64_t version = 0;               // the database's version of the layout
    std::int64_t program_version = 0;       // the one this program keeps
};
// SQLite's integrity check of Database.db, its version, the start-up check of its tables (as its version
// lays them out) and the settings, and the number of rows of each table. A database of an earlier version
// is sound when its tables are that version's: the next start upgrades it. One from before a table was
// added is sound without it (the next start adds it): such tables are listed apart. A version newer than
// the program's is a fault. Writes nothing.
DatabaseCheck check_database_file();

// Makes a new verified copy now, "Backups/Database YYYY-MM-DD HHMM.db" (or HHMMSS when a copy of that minute
// stands already), kept as a copy of its day, and returns its path. A damaged database is refused with
// std::runtime_error.
std::filesystem::path backup_database_now(std::chrono::system_clock::time_point now);

struct BackupListing {
    std::filesystem::path path;
    std::optional<std::string> fault;  // why it cannot be put back, or none
};
// Every copy in Backups (not the damaged ones moved aside), by name.
std::vector<BackupListing> list_backup_copies();

// Puts back the copy of a day ("YYYY-MM-DD": its day's copy, else its latest copy with a time): checks the
// copy with its integrity check (a damaged one is refused before anything is touched), sets Database.db
// aside as "Backups/Database before restore YYYY-MM-DD HHMMSS.db" (with " (2)" and so on when that name is
// taken), then renames a copy of it over Database.db whose journal has the entry "Database Restored" naming
// the copy and the file set aside. Returns the path set aside, or none when there was no database. The
// caller holds the Data folder's lock. Throws std::runtime_error with a one-line reason when it cannot.
std::optional<std::filesystem::path> restore_backup_copy(const std::string& day,
                                                         std::chrono::system_clock::time_point now);
