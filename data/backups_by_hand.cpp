#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "backup_copies.h"
#include "data/data_root.h"
#include "data/journal.h"
#include "data/ledger.h"
#include "data/schema.h"
#include "server_backups.h"

namespace fs = std::filesystem;
using namespace backup_copies;

namespace {

[[noreturn]] void refuse(const std::string& reason) {
    throw std::runtime_error(reason);
}

std::string local_text(std::chrono::system_clock::time_point now, const char* format) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// The day's own copy, else the latest copy taken before a change that day.
fs::path copy_of_day(const std::string& day) {
    const std::optional<CopyName> asked = parse_copy_name("Database " + day + copy_extension());
    if (!asked) {
        refuse("\"" + day + "\" is not a date of the form YYYY-MM-DD");
    }
    const fs::path folder = backups_folder_path();
    std::optional<fs::path> found;
    int latest = -2;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::optional<CopyName> name = parse_copy_name(entry.path().filename().string());
        if (!name || name->day != asked->day || !entry.is_regular_file()) {
            continue;
        }
        const int rank = name->rank();  // the day's copy first
        if (rank > latest) {
            latest = rank;
            found = entry.path();
        }
    }
    if (!found) {
        refuse("there is no backup of " + day + " in " + folder.string());
    }
    return *found;
}

// The file under "<target>.restoring", readable by its owner only: renamed over the target once it is on the
// disk, so that the target is the old file or the whole new one.
fs::path copy_beside(const fs::path& source, const fs::path& target) {
    fs::path partial = target.string() + ".restoring";
    fs::remove(partial);
    // A journal left beside it by a restore cut short would be played back into the new file.
    fs::remove(partial.string() + "-journal");
    fs::copy_file(source, partial);
    fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write);
    return partial;
}

void sync_file(const fs::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = descriptor >= 0 && ::fsync(descriptor) == 0;
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    if (!synced) {
        std::error_code ignored;
        fs::remove(file, ignored);
        refuse(file.string() + " could not be written");
    }
}

void copy_replacing(const fs::path& source, const fs::path& target) {
    const fs::path partial = copy_beside(source, target);
    sync_file(partial);
    fs::rename(partial, target);
}

// The rename is kept across a power cut only once the folder itself is on the disk.
void sync_folder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// "Database before restore YYYY-MM-DD HHMMSS.db", with " (2)", " (3)", ... when a restore of the same
// second has set a file aside already.
fs::path aside_path(const fs::path& folder, std::chrono::system_clock::time_point now) {
    const std::string stem = local_text(now, "Database before restore %Y-%m-%d %H%M%S");
    fs::path aside = folder / (stem + copy_extension());
    for (int number = 2; fs::exists(aside) || fs::exists(aside.string() + "-journal"); ++number) {
        aside = folder / (stem + " (" + std::to_string(number) + ")" + copy_extension());
    }
    return aside;
}

// Writes the restore's entry into the journal of the file about to be put back, in one transaction, so that
// the journal says why the entries after the copy's are gone. A copy from before the journal gains one.
void journal_restore(const fs::path& file, const JournalEntry& entry,
                     std::chrono::system_clock::time_point now) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> database(raw, sqlite3_close_v2);
    const auto failed = [&] {
        const std::string reason = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
        std::error_code ignored;
        fs::remove(file, ignored);
        refuse("the restore could not be journaled in " + file.string() + ": " + reason);
    };
    if (opened != SQLITE_OK) {
        failed();
    }
    // The journal a copy lacks is made as the copy's version lays it out, so that the start's upgrade
    // steps find it as they find the others; since version 6 an entry names its counter.
    sqlite3_stmt* version = nullptr;
    if (sqlite3_prepare_v2(raw, "PRAGMA user_version", -1, &version, nullptr) != SQLITE_OK) {
        failed();
    }
    const std::int64_t copy_version =
        sqlite3_step(version) == SQLITE_ROW ? sqlite3_column_int64(version, 0) : std::int64_t{0};
    sqlite3_finalize(version);
    const bool named = copy_version >= counter_version;
    const std::string begin = "BEGIN IMMEDIATE; " +
                              std::string(named ? find_table_schema("Journal").definition
                                                : schema_detail::journal_table_1.definition) +
                              ";";
    if (sqlite3_exec(raw, begin.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        failed();
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(
            raw,
            named ? R"sql(INSERT INTO Journal ("Date", "Time", "Who", "Action", "Subject", "Old Value",
"New Value", "Counter") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8))sql"
                  : R"sql(INSERT INTO Journal ("Date", "Time", "Who", "Action", "Subject", "Old Value",
"New Value") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))sql",
            -1, &statement, nullptr) != SQLITE_OK) {
        failed();
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> insert(statement, sqlite3_finalize);
    const auto bind_text = [&](int index, const std::optional<std::string>& text) {
        if (text) {
            sqlite3_bind_text(statement, index, text->c_str(), static_cast<int>(text->size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, index);
        }
    };
    bind_text(1, local_text(now, "%Y-%m-%d"));
    bind_text(2, local_text(now, "%H:%M:%S"));
    bind_text(3, entry.who);
    bind_text(4, entry.action);
    bind_text(5, entry.subject);
    bind_text(6, entry.value_old);
    bind_text(7, entry.value_new);
    if (named) {
        bind_text(8, get_counter_name());
    }
    if (sqlite3_step(statement) != SQLITE_DONE ||
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        failed();
    }
}

}  // namespace

fs::path backup_database_now(std::chrono::system_clock::time_point now) {
    const std::scoped_lock folder_held(folder_mutex());
    fs::path copy = make_timed_copy(backups_folder(), now);
    keep_retained_copies(now, {});
    return copy;
}

std::vector<BackupListing> list_backup_copies() {
    std::vector<BackupListing> listing;
    const fs::path folder = backups_folder_path();
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("Database ") && name.ends_with(copy_extension())) {
            listing.push_back({entry.path(), copy_fault(entry.path())});
        }
    }
    std::sort(listing.begin(), listing.end(),
              [](const BackupListing& left, const BackupListing& right) { return left.path < right.path; });
    return listing;
}

std::optional<fs::path> restore_backup_copy(const std::string& day,
                                            std::chrono::system_clock::time_point now) {
    const std::scoped_lock folder_held(folder_mutex());
    const fs::path copy = copy_of_day(day);
    // A damaged copy is refused before anything is touched.
    if (const std::optional<std::string> fault = copy_fault(copy, "integrity_check")) {
        refuse("the backup " + copy.string() + " cannot be put back: " + *fault);
    }
    const fs::path aside = aside_path(backups_folder(), now);
    if (books_form() == BooksForm::server) {
        restore_server_books(copy, aside);
        return aside;
    }
    const fs::path database = database_path();
    const bool database_exists = fs::exists(database);

    const fs::path restoring = copy_beside(copy, database);
    journal_restore(restoring,
                    {.who = journal_admin,
                     .action = "Database Restored",
                     .subject = copy.filename().string(),
                     .value_old = database_exists ? std::optional(aside.filename().string()) : std::nullopt,
                     .value_new = std::nullopt},
                    now);
    sync_file(restoring);

    const fs::path journal = database.string() + "-journal";
    if (database_exists) {
        // A journal left by a write cut short goes with its file, so the copy set aside opens whole.
        if (fs::exists(journal)) {
            copy_replacing(journal, aside.string() + "-journal");
        }
        copy_replacing(database, aside);
    }
    // That journal belongs to the file set aside, never to the copy put back: it goes before the rename, or
    // it would be played back into the copy.
    fs::remove(journal);
    fs::rename(restoring, database);
    sync_folder(database.parent_path());
    if (!database_exists) {
        return std::nullopt;
    }
    return aside;
}
