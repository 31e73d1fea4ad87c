#include <filesystem>
#include <mutex>

#include "backup_copies.h"
#include "data/data.h"
#include "data/database.h"

namespace fs = std::filesystem;
using namespace backup_copies;

void backup_database(std::chrono::system_clock::time_point now, const std::stop_token& stop) {
    // The copies are of the file; a server's books are kept by the server's own backups for now.
    if (books_form() == BooksForm::server) {
        return;
    }
    const std::scoped_lock folder_held(folder_mutex());
    const fs::path copy = backups_folder() / daily_copy_name(now);
    if (fs::exists(copy)) {
        if (!copy_fault(copy)) {
            return;  // today's copy is made and still sound
        }
        move_aside(copy);  // damaged since it was made: the day would have no usable copy
    }
    if (make_copy(copy, stop)) {
        keep_retained_copies(now, stop);
    }
}
