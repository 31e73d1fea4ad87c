#include "backup_copies.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "data/data_root.h"
#include "data/database.h"
#include "data/schema.h"
#include "server_backups.h"

namespace fs = std::filesystem;

namespace backup_copies {

namespace {

// A copy kept from going on by writers' locks for this long gives up.
constexpr auto busy_wait_limit = std::chrono::seconds(5);

// What one step of a copy reads while it holds the database's read lock. On a disk that reads 7 MB a
// second that is about 5 ms, so a purchase that comes meanwhile waits well under a frame.
constexpr int bytes_per_step = 32 * 1024;

struct Closer {
    void operator()(sqlite3* database) const noexcept { sqlite3_close_v2(database); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
using BackupHandle = std::unique_ptr<sqlite3_backup, int (*)(sqlite3_backup*)>;

[[noreturn]] void fail(const fs::path& path, const std::string& message, BackupFault fault) {
    throw BackupError("The backup " + path.string() + " could not be made: " + message, fault);
}

std::string error_text(int code) {
    return std::error_code(code, std::generic_category()).message();
}

BackupFault fault_of_sqlite_code(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return BackupFault::disk_full;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return BackupFault::database_damaged;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return BackupFault::folder_not_writable;
        default:
            return BackupFault::other;
    }
}

std::function<void()>& step_hook() {
    static std::function<void()> hook;
    return hook;
}

std::tm local_time(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::string formatted(std::chrono::system_clock::time_point now, const char* format) {
    const std::tm local = local_time(now);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::optional<int> day_number(int year, int month, int day) {
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok()) {
        return std::nullopt;
    }
    return static_cast<int>(std::chrono::sys_days(date).time_since_epoch().count());
}

// Opens a file for reading without creating it; none with the reason when SQLite cannot.
Handle open_existing(const fs::path& file, std::string& fault) {
    sqlite3* database = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    Handle handle(database);
    if (code != SQLITE_OK) {
        fault = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code);
        return nullptr;
    }
    return handle;
}

// Every row of the statement's first column, or none with SQLite's reason when it fails.
std::optional<std::vector<std::string>> first_column(sqlite3* database, const std::string& sql,
                                                     std::string& fault) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        fault = sqlite3_errmsg(database);
        return std::nullopt;
    }
    const StatementHandle statement(raw, sqlite3_finalize);
    std::vector<std::string> texts;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        texts.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    if (code != SQLITE_DONE) {
        fault = sqlite3_errmsg(database);
        return std::nullopt;
    }
    return texts;
}

// The names of a table's columns in order, from its second column of PRAGMA table_info.
std::optional<std::vector<std::string>> column_names(sqlite3* database, std::string_view table,
                                                     std::string& fault) {
    const std::string sql = "SELECT name FROM pragma_table_info('" + std::string(table) + "') ORDER BY cid";
    return first_column(database, sql, fault);
}

// How many pages a step copies: bytes_per_step of the database's own page size (SQLite's usual 4096 when it
// cannot be read now).
int pages_per_step(sqlite3* source) {
    std::string ignored;
    const auto size = first_column(source, "PRAGMA page_size", ignored);
    const int page_size = size && !size->empty() ? std::atoi(size->front().c_str()) : 0;
    return std::max(1, bytes_per_step / (page_size > 0 ? page_size : 4096));
}

// A copy through SQLite's online backup, so that it is one consistent state of the database, taken a few
// pages at a time: the read lock is let go between the steps, and a write that comes in between makes the
// next step start the copy again, so it holds that write too. The copy is written without a journal and
// without waiting for the disk (it is worth nothing until renamed); the disk is waited for once, at the end,
// when the database is no longer locked. False when a stop was asked for first.
bool copy_database(const fs::path& copy, const std::stop_token& stop) {
    std::string fault;
    const Handle source = open_existing(database_path(), fault);
    if (!source) {
        fail(copy, fault, BackupFault::other);
    }
    sqlite3* raw_target = nullptr;
    const int opened = sqlite3_open_v2(copy.c_str(), &raw_target, SQLITE_OPEN_READWRITE, nullptr);
    Handle target(raw_target);
    if (opened != SQLITE_OK) {
        fail(copy, raw_target != nullptr ? sqlite3_errmsg(raw_target) : sqlite3_errstr(opened),
             BackupFault::folder_not_writable);
    }
    if (sqlite3_exec(target.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        fail(copy, sqlite3_errmsg(target.get()), BackupFault::other);
    }
    BackupHandle backup(sqlite3_backup_init(target.get(), "main", source.get(), "main"),
                        sqlite3_backup_finish);
    if (!backup) {
        fail(copy, sqlite3_errmsg(target.get()), BackupFault::other);
    }
    const int pages = pages_per_step(source.get());
    auto give_up_at = std::chrono::steady_clock::now() + busy_wait_limit;
    int code = SQLITE_OK;
    for (;;) {
        code = sqlite3_backup_step(backup.get(), pages);
        if (code == SQLITE_DONE) {
            break;
        }
        if (code == SQLITE_OK) {
            give_up_at = std::chrono::steady_clock::now() + busy_wait_limit;
            if (step_hook()) {
                step_hook()();
            }
            if (stop.stop_requested()) {
                return false;
            }
            continue;
        }
        // A writer holds the database for its commit: it is let in, and the copy goes on after it.
        if ((code == SQLITE_BUSY || code == SQLITE_LOCKED) && std::chrono::steady_clock::now() < give_up_at) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        break;
    }
    backup.reset();
    target.reset();
    if (code != SQLITE_DONE) {
        fail(copy, sqlite3_errstr(code), fault_of_sqlite_code(code));
    }
    const int descriptor = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 || ::fsync(descriptor) != 0) {
        const int error = errno;
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        fail(copy, error_text(error), fault_of_error_number(error));
    }
    ::close(descriptor);
    return true;
}

std::uint32_t big_endian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int index = 0; index < count; ++index) {
        value = (value << 8) | bytes[index];
    }
    return value;
}

// The rename is kept across a power cut only once the folder itself is on the disk.
void sync_folder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

void make_private_folder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw fs::filesystem_error(folder.string() + " could not be created", folder,
                                   std::error_code(errno, std::generic_category()));
    }
}

}  // namespace

LocalMinute local_minute(std::chrono::system_clock::time_point now) {
    const std::tm local = local_time(now);
    return {.day = day_number(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).value_or(0),
            .minute = local.tm_hour * 60 + local.tm_min};
}

std::string copy_extension() {
    return books_form() == BooksForm::server ? ".dump" : ".db";
}

std::string daily_copy_name(std::chrono::system_clock::time_point now) {
    return formatted(now, "Database %Y-%m-%d") + copy_extension();
}

std::string timed_copy_name(std::chrono::system_clock::time_point now) {
    return formatted(now, "Database %Y-%m-%d %H%M") + copy_extension();
}

std::string timed_copy_name_with_seconds(std::chrono::system_clock::time_point now) {
    return formatted(now, "Database %Y-%m-%d %H%M%S") + copy_extension();
}

std::optional<CopyName> parse_copy_name(const std::string& file_name) {
    static const std::regex file_pattern(
        R"(Database (\d{4})-(\d{2})-(\d{2})(?: (\d{2})(\d{2})(\d{2})?)?\.db)");
    static const std::regex server_pattern(
        R"(Database (\d{4})-(\d{2})-(\d{2})(?: (\d{2})(\d{2})(\d{2})?)?\.dump)");
    std::smatch parts;
    if (!std::regex_match(file_name, parts,
                          books_form() == BooksForm::server ? server_pattern : file_pattern)) {
        return std::nullopt;
    }
    const std::optional<int> day = day_number(std::stoi(parts[1]), std::stoi(parts[2]), std::stoi(parts[3]));
    if (!day) {
        return std::nullopt;
    }
    CopyName name{.day = *day, .minute = -1};
    if (parts[4].matched) {
        const int hour = std::stoi(parts[4]);
        const int minute = std::stoi(parts[5]);
        const int second = parts[6].matched ? std::stoi(parts[6]) : 0;
        if (hour > 23 || minute > 59 || second > 59) {
            return std::nullopt;
        }
        name.minute = hour * 60 + minute;
        name.second = second;
    }
    return name;
}

BackupFault fault_of_error_number(int error_number) {
    switch (error_number) {
        case ENOSPC:
        case EDQUOT:
            return BackupFault::disk_full;
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOTDIR:
        case EISDIR:
        case ENOENT:
        case EEXIST:
            return BackupFault::folder_not_writable;
        default:
            return BackupFault::other;
    }
}

bool looks_whole(const fs::path& file) {
    if (file.extension() == ".dump") {
        return server_dump_looks_whole(file);
    }
    std::ifstream stream(file, std::ios::binary);
    std::array<unsigned char, 100> header{};
    if (!stream.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return false;
    }
    static constexpr char magic[] = "SQLite format 3";  // with its closing zero, as the file holds it
    if (!std::equal(std::begin(magic), std::end(magic), header.begin())) {
        return false;
    }
    const std::uint32_t stored_page_size = big_endian(&header[16], 2);
    const std::uint64_t page_size = stored_page_size == 1 ? 65536 : stored_page_size;
    if (page_size < 512 || (page_size & (page_size - 1)) != 0) {
        return false;
    }
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size == 0 || size % page_size != 0) {
        return false;
    }
    // The page count in the header holds when the file was last written by a version that keeps it.
    const bool count_kept = big_endian(&header[24], 4) == big_endian(&header[92], 4);
    return !count_kept || size == page_size * big_endian(&header[28], 4);
}

fs::path backups_folder() {
    // The copies hold what Database.db holds: only their owner may read them. An existing folder keeps
    // its permissions.
    fs::path folder = backups_folder_path();
    make_private_folder(folder);
    return folder;
}

std::optional<std::string> copy_fault(const fs::path& file, const char* check) {
    if (file.extension() == ".dump" || file.extension() == ".partial") {
        if (books_form() == BooksForm::server) {
            return server_dump_fault(file);
        }
    }
    std::string fault;
    const Handle database = open_existing(file, fault);
    if (!database) {
        return fault;
    }
    const auto verdict = first_column(database.get(), std::string("PRAGMA ") + check, fault);
    if (!verdict) {
        return fault;
    }
    if (verdict->empty() || verdict->front() != "ok") {
        return "its " + std::string(check) + " found: " + (verdict->empty() ? "no answer" : verdict->front());
    }
    // A newer program's copy is sound for that program; which columns its tables hold is its own.
    const auto version = first_column(database.get(), "PRAGMA user_version", fault);
    if (!version) {
        return fault;
    }
    if (!version->empty() && std::stoll(version->front()) > schema_version) {
        return std::nullopt;
    }
    for (const TableSchema& table : database_tables) {
        const auto columns = column_names(database.get(), table.name, fault);
        if (!columns) {
            return fault;
        }
        if (columns->empty() && !table.in_every_copy) {
            continue;
        }
        // A copy of an earlier version holds the table as that version lays it out.
        const auto laid_out = [&](const SchemaVersion& earlier) {
            return std::any_of(earlier.tables.begin(), earlier.tables.end(), [&](const TableSchema& layout) {
                return layout.name == table.name && std::equal(columns->begin(), columns->end(),
                                                               layout.columns.begin(), layout.columns.end());
            });
        };
        if (std::none_of(schema_versions.begin(), schema_versions.end(), laid_out)) {
            return "its table " + std::string(table.name) + " is missing or has other columns";
        }
    }
    return std::nullopt;
}

void move_aside(const fs::path& file) {
    const fs::path damaged = file.parent_path() / "Damaged";
    make_private_folder(damaged);
    fs::path target = damaged / file.filename();
    for (int number = 2; fs::exists(target); ++number) {
        target = damaged /
                 (file.stem().string() + " (" + std::to_string(number) + ")" + file.extension().string());
    }
    fs::rename(file, target);
}

bool make_copy(const fs::path& copy, const std::stop_token& stop) {
    // Made under another name and renamed when verified, so a copy cut short leaves no half copy that
    // would pass for a whole one.
    const fs::path partial = copy.string() + ".partial";
    // A copy cut short may have left SQLite's journal of it too; a journal beside the new copy would be
    // played back into it, so both go.
    const fs::path partial_journal = partial.string() + "-journal";
    fs::remove(partial);
    fs::remove(partial_journal);
    try {
        // Created before SQLite opens it, which would make it readable by everyone.
        const int descriptor = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            const int error = errno;
            fail(partial, error_text(error), fault_of_error_number(error));
        }
        ::close(descriptor);
        const bool made = books_form() == BooksForm::server ? dump_server_books(partial, stop)
                                                            : copy_database(partial, stop);
        if (!made) {
            fs::remove(partial);
            return false;
        }
        // A damaged database gives a damaged copy: it must never stand in for a good older one.
        if (const std::optional<std::string> fault = copy_fault(partial, "integrity_check")) {
            fail(partial, *fault, BackupFault::database_damaged);
        }
    } catch (...) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        fs::remove(partial_journal, ignored);
        throw;
    }
    fs::rename(partial, copy);
    sync_folder(copy.parent_path());
    return true;
}

fs::path make_timed_copy(const fs::path& folder, std::chrono::system_clock::time_point now) {
    for (auto moment = now;; moment += std::chrono::seconds(1)) {
        for (const std::string& name : {timed_copy_name(moment), timed_copy_name_with_seconds(moment)}) {
            fs::path copy = folder / name;
            if (!fs::exists(fs::symlink_status(copy))) {
                make_copy(copy);
                return copy;
            }
        }
        // Copies of this minute and of this very second stand already: the next second names this one.
        std::this_thread::sleep_until(moment + std::chrono::seconds(1));
    }
}

std::mutex& folder_mutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace backup_copies

void set_backup_step_hook(std::function<void()> hook) {
    backup_copies::step_hook() = std::move(hook);
}
