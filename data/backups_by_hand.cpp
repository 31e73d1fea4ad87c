#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include "backup_copies.h"
#include "data/data_root.h"
#include "data/ledger.h"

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
    const std::optional<CopyName> asked = parse_copy_name("Database " + day + ".db");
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
        const int rank = name->minute < 0 ? 24 * 60 : name->minute;  // the day's copy first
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

// A copy of the file under the target's name, on the disk before the rename, so that the target is the
// old file or the whole new one.
void copy_replacing(const fs::path& source, const fs::path& target) {
    const fs::path partial = target.string() + ".restoring";
    fs::remove(partial);
    fs::copy_file(source, partial);
    fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write);
    const int descriptor = ::open(partial.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 || ::fsync(descriptor) != 0) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        fs::remove(partial);
        refuse(partial.string() + " could not be written");
    }
    ::close(descriptor);
    fs::rename(partial, target);
}

}  // namespace

fs::path backup_database_now(std::chrono::system_clock::time_point now) {
    backup_database(now);
    return backups_folder() / daily_copy_name(now);
}

std::vector<BackupListing> list_backup_copies() {
    std::vector<BackupListing> listing;
    const fs::path folder = backups_folder_path();
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("Database ") && name.ends_with(".db")) {
            listing.push_back({entry.path(), copy_fault(entry.path())});
        }
    }
    std::sort(listing.begin(), listing.end(),
              [](const BackupListing& left, const BackupListing& right) { return left.path < right.path; });
    return listing;
}

fs::path restore_backup_copy(const std::string& day, std::chrono::system_clock::time_point now) {
    const std::scoped_lock folder_held(folder_mutex());
    const fs::path copy = copy_of_day(day);
    const fs::path database = database_path();
    fs::path aside = backups_folder() / local_text(now, "Database before restore %Y-%m-%d %H%M%S.db");
    if (fs::exists(aside)) {
        refuse(aside.string() + " already exists");
    }
    if (fs::exists(database)) {
        // A journal left by a write cut short goes with its file, so the copy set aside opens whole.
        const fs::path journal = database.string() + "-journal";
        if (fs::exists(journal)) {
            copy_replacing(journal, aside.string() + "-journal");
        }
        copy_replacing(database, aside);
    }
    if (const std::optional<std::string> fault = copy_fault(copy, "integrity_check")) {
        refuse("the backup " + copy.string() + " cannot be put back: " + *fault);
    }
    copy_replacing(copy, database);
    // A journal left by the file set aside belongs to it, never to the copy put back.
    std::error_code ignored;
    fs::remove(database.string() + "-journal", ignored);
    return aside;
}
