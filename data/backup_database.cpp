#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "data/data.h"
#include "data/database.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t backups_kept = 14;
// A lock held by a writer is waited out for this long before the backup gives up.
constexpr auto busy_wait_limit = std::chrono::seconds(5);

// "Database 2026-12-30.db": one name a day, and names sort as their days do.
std::string backup_name(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    return std::string("Database ") + day + ".db";
}

bool is_backup_name(const std::string& name) {
    static const std::regex pattern(R"(Database \d{4}-\d{2}-\d{2}\.db)");
    return std::regex_match(name, pattern);
}

struct Closer {
    void operator()(sqlite3* database) const noexcept { sqlite3_close_v2(database); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

[[noreturn]] void fail(const fs::path& path, const std::string& message) {
    throw std::runtime_error("The backup " + path.string() + " could not be made: " + message);
}

Handle open(const fs::path& path, int flags) {
    sqlite3* database = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &database, flags, nullptr);
    Handle handle(database);
    if (code != SQLITE_OK) {
        fail(path, database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code));
    }
    return handle;
}

// A page-by-page copy through SQLite's online backup, so a copy taken while another connection writes is
// still one consistent state of the database.
void copy_database(const fs::path& copy) {
    const Handle source = open(database_path(), SQLITE_OPEN_READONLY);
    const Handle target = open(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (backup == nullptr) {
        fail(copy, sqlite3_errmsg(target.get()));
    }
    const auto give_up_at = std::chrono::steady_clock::now() + busy_wait_limit;
    int code = SQLITE_OK;
    do {
        code = sqlite3_backup_step(backup, -1);
        if ((code == SQLITE_BUSY || code == SQLITE_LOCKED) && std::chrono::steady_clock::now() < give_up_at) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } else if (code != SQLITE_OK) {
            break;
        }
    } while (code != SQLITE_DONE);
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE) {
        fail(copy, sqlite3_errstr(code));
    }
    // A damaged database gives a damaged copy: it must never stand in for a good older one.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(target.get(), "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
        fail(copy, sqlite3_errmsg(target.get()));
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalize(check, sqlite3_finalize);
    std::string verdict = "no answer";
    if (sqlite3_step(check) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "no answer";
    }
    if (verdict != "ok") {
        fail(copy, "its integrity check found: " + verdict);
    }
}

// Deletes the oldest backups beyond the newest ones kept; only files named like a backup are touched.
void delete_old_backups() {
    std::vector<fs::path> backups;
    for (const fs::directory_entry& entry : fs::directory_iterator(backups_folder_path())) {
        if (entry.is_regular_file() && is_backup_name(entry.path().filename().string())) {
            backups.push_back(entry.path());
        }
    }
    if (backups.size() <= backups_kept) {
        return;
    }
    std::sort(backups.begin(), backups.end());
    backups.resize(backups.size() - backups_kept);
    for (const fs::path& old : backups) {
        fs::remove(old);
    }
}

}  // namespace

void backup_database(std::chrono::system_clock::time_point now) {
    // The copies hold what Database.db holds: only their owner may read them. An existing folder keeps
    // its permissions.
    const std::string backups_folder = backups_folder_path();
    if (::mkdir(backups_folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw fs::filesystem_error(backups_folder + " could not be created", backups_folder,
                                   std::error_code(errno, std::generic_category()));
    }
    const fs::path backup = fs::path(backups_folder) / backup_name(now);
    if (fs::exists(backup)) {
        return;  // today's copy is made
    }
    // Made under another name and renamed when verified, so a start cut short leaves no half copy that
    // would pass for today's.
    const fs::path partial = backup.string() + ".partial";
    fs::remove(partial);
    try {
        // Created before SQLite opens it, which would make it readable by everyone.
        const int descriptor = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            fail(partial, std::error_code(errno, std::generic_category()).message());
        }
        ::close(descriptor);
        copy_database(partial);
    } catch (...) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
    fs::rename(partial, backup);
    delete_old_backups();
}
