#include <filesystem>
#include <mutex>

#include "backup_copies.h"
#include "data/data.h"
#include "data/database.h"

namespace fs = std::filesystem;
using namespace backup_copies;

namespace {

constexpr int minutes_between_copies = 60;

// A copy with a time made within the last hour, which this change may share. It was checked whole when it was
// made; here it is only looked at (a full check of it would hold up the window that makes the change).
bool recent_copy_made(const fs::path& folder, const LocalMinute& now) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::optional<CopyName> name = parse_copy_name(entry.path().filename().string());
        if (!entry.is_regular_file() || !name || name->minute < 0) {
            continue;
        }
        const int age =
            now.total_minutes() - LocalMinute{.day = name->day, .minute = name->minute}.total_minutes();
        if (age >= 0 && age < minutes_between_copies && looks_whole(entry.path())) {
            return true;
        }
    }
    return false;
}

}  // namespace

void backup_database_before_change(std::chrono::system_clock::time_point now) {
    if (books_form() == BooksForm::server) {
        return;  // as for the day's copy
    }
    const std::scoped_lock folder_held(folder_mutex());
    const fs::path folder = backups_folder();
    if (recent_copy_made(folder, local_minute(now))) {
        return;
    }
    const fs::path copy = folder / timed_copy_name(now);
    if (fs::exists(copy)) {
        move_aside(copy);  // a copy of this minute that is not whole
    }
    make_copy(copy);
    // The older copies were checked when the day's backup last kept them, on its own thread.
    keep_retained_copies(now, {}, CopyCheck::headers_only);
}
