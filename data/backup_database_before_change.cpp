#include <filesystem>
#include <mutex>

#include "backup_copies.h"
#include "data/data.h"

namespace fs = std::filesystem;
using namespace backup_copies;

namespace {

constexpr int minutes_between_copies = 60;

// A sound copy made before a change within the last hour, which this change may share.
bool recent_copy_made(const fs::path& folder, const LocalMinute& now) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::optional<CopyName> name = parse_copy_name(entry.path().filename().string());
        if (!entry.is_regular_file() || !name || name->minute < 0) {
            continue;
        }
        const int age =
            now.total_minutes() - LocalMinute{.day = name->day, .minute = name->minute}.total_minutes();
        if (age >= 0 && age < minutes_between_copies && !copy_fault(entry.path())) {
            return true;
        }
    }
    return false;
}

}  // namespace

void backup_database_before_change(std::chrono::system_clock::time_point now) {
    const std::scoped_lock folder_held(folder_mutex());
    const fs::path folder = backups_folder();
    if (recent_copy_made(folder, local_minute(now))) {
        return;
    }
    const fs::path copy = folder / timed_copy_name(now);
    if (fs::exists(copy)) {
        move_aside(copy);  // a copy of this minute that is not sound
    }
    make_copy(copy);
    keep_retained_copies(now, {});
}
