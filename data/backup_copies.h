// What the backups share: the names of the copies, the check that tells a copy from a damaged or foreign
// file, the making of one copy, and which copies are kept. Only the backup functions of the store and the
// upgrade of the database's layout use it.
#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>

#include "data/backup_state.h"

namespace backup_copies {

// A moment as the names of the copies give it: the local day (days since 1970-01-01) and the minute of it.
struct LocalMinute {
    int day = 0;
    int minute = 0;
    int total_minutes() const { return day * 24 * 60 + minute; }
};
LocalMinute local_minute(std::chrono::system_clock::time_point now);

// The copies' extension: ".db" for the file, ".dump" for a server's books (pg_dump's custom format). Each
// form sees only its own copies, in the same Backups folder.
std::string copy_extension();

// "Database 2026-03-01.db", the day's copy made after the start, and "Database 2026-03-01 1405.db", a copy
// made right before a large change or by hand; "Database 2026-03-01 140512.db" when a copy of that minute
// stands already.
std::string daily_copy_name(std::chrono::system_clock::time_point now);
std::string timed_copy_name(std::chrono::system_clock::time_point now);
std::string timed_copy_name_with_seconds(std::chrono::system_clock::time_point now);

// The moment a copy's name gives (minute -1 for a day's copy), or none for any other name or a date that
// does not exist.
struct CopyName {
    int day = 0;
    int minute = -1;
    int second = 0;
    // Later copies of a day rank higher; the day's own copy above them all.
    int rank() const { return minute < 0 ? 24 * 60 * 60 : minute * 60 + second; }
};
std::optional<CopyName> parse_copy_name(const std::string& file_name);

// Data/Backups, created for its owner alone when it is missing.
std::filesystem::path backups_folder();

// A copy that could not be made, with why in the words the administrator is told.
class BackupError : public std::runtime_error {
  public:
    BackupError(const std::string& message, BackupFault fault) : std::runtime_error(message), fault_(fault) {}
    BackupFault fault() const noexcept { return fault_; }

  private:
    BackupFault fault_;
};

// The kind of failure an error number of the file system stands for.
BackupFault fault_of_error_number(int error_number);

// Whether the file starts as an SQLite database and is as long as its header says: a cheap look that tells a
// copy cut short or overwritten from a whole one, without reading its pages.
bool looks_whole(const std::filesystem::path& file);

// Why the file cannot stand for a copy of the database, or none when it opens as SQLite, passes the check
// (PRAGMA quick_check or integrity_check) and holds every table of the store with its columns in order.
std::optional<std::string> copy_fault(const std::filesystem::path& file, const char* check = "quick_check");

// Moves a damaged file into Backups/Damaged/ (never over another one there), where its owner can look at it.
void move_aside(const std::filesystem::path& file);

// Copies Database.db to `copy` through "<copy>.partial", verified by its integrity check before the rename,
// so no half copy ever stands under a copy's name. The copy is taken a few pages at a time and the database
// is free for writers between the steps, so a purchase never waits for the copy: it waits for one step at
// most, and the copy starts again after it. Throws BackupError when it cannot; returns false, with nothing
// left behind, when a stop was asked for before it was done.
bool make_copy(const std::filesystem::path& copy, const std::stop_token& stop = {});

// Makes a new verified copy "Database YYYY-MM-DD HHMM.db" in `folder` now, or "... HHMMSS.db" when a copy
// of that minute stands already (waiting for the next second when one of this second does too), and
// returns its path. The caller holds folder_mutex.
std::filesystem::path make_timed_copy(const std::filesystem::path& folder,
                                      std::chrono::system_clock::time_point now);

// How retention tells the copies that count: by each one's quick_check, or only by whether each looks whole
// (before a change, on the window's thread, where checking every copy would freeze the window for seconds).
enum class CopyCheck { every_copy, headers_only };

// Moves the damaged copies aside and deletes the ones beyond what is kept: every copy of the 14 newest days,
// then the oldest of each of the 8 weeks before them, then the oldest of each of the 12 months before those.
// Names dated after today are left alone and not counted. A stop asked for before the deletions leaves every
// copy in place.
void keep_retained_copies(std::chrono::system_clock::time_point now, const std::stop_token& stop,
                          CopyCheck check = CopyCheck::every_copy);

// Held by each backup for its whole run, so the day's copy on its thread and a copy before a change never
// work on the folder at the same time.
std::mutex& folder_mutex();

}  // namespace backup_copies
