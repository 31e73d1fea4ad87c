#include "backup_copies.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <regex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "data/data_root.h"
#include "data/schema.h"

namespace fs = std::filesystem;

namespace backup_copies {

namespace {

// A lock held by a writer is waited out for this long before the backup gives up.
constexpr auto busy_wait_limit = std::chrono::seconds(5);

struct Closer {
    void operator()(sqlite3* database) const noexcept { sqlite3_close_v2(database); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

[[noreturn]] void fail(const fs::path& path, const std::string& message) {
    throw std::runtime_error("The backup " + path.string() + " could not be made: " + message);
}

std::string error_text(int code) {
    return std::error_code(code, std::generic_category()).message();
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

// A page-by-page copy through SQLite's online backup, so a copy taken while another connection writes is
// still one consistent state of the database.
void copy_database(const fs::path& copy) {
    std::string fault;
    const Handle source = open_existing(database_path(), fault);
    if (!source) {
        fail(copy, fault);
    }
    sqlite3* raw_target = nullptr;
    const int opened = sqlite3_open_v2(copy.c_str(), &raw_target, SQLITE_OPEN_READWRITE, nullptr);
    const Handle target(raw_target);
    if (opened != SQLITE_OK) {
        fail(copy, raw_target != nullptr ? sqlite3_errmsg(raw_target) : sqlite3_errstr(opened));
    }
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

std::string daily_copy_name(std::chrono::system_clock::time_point now) {
    return formatted(now, "Database %Y-%m-%d.db");
}

std::string timed_copy_name(std::chrono::system_clock::time_point now) {
    return formatted(now, "Database %Y-%m-%d %H%M.db");
}

std::optional<CopyName> parse_copy_name(const std::string& file_name) {
    static const std::regex pattern(R"(Database (\d{4})-(\d{2})-(\d{2})(?: (\d{2})(\d{2}))?\.db)");
    std::smatch parts;
    if (!std::regex_match(file_name, parts, pattern)) {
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
        if (hour > 23 || minute > 59) {
            return std::nullopt;
        }
        name.minute = hour * 60 + minute;
    }
    return name;
}

fs::path backups_folder() {
    // The copies hold what Database.db holds: only their owner may read them. An existing folder keeps
    // its permissions.
    fs::path folder = backups_folder_path();
    make_private_folder(folder);
    return folder;
}

std::optional<std::string> copy_fault(const fs::path& file, const char* check) {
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
    for (const TableSchema& table : database_tables) {
        const auto columns = column_names(database.get(), table.name, fault);
        if (!columns) {
            return fault;
        }
        if (columns->empty() && !table.in_every_copy) {
            continue;
        }
        if (!std::equal(columns->begin(), columns->end(), table.columns.begin(), table.columns.end())) {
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

void make_copy(const fs::path& copy) {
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
            fail(partial, error_text(errno));
        }
        ::close(descriptor);
        copy_database(partial);
        // A damaged database gives a damaged copy: it must never stand in for a good older one.
        if (const std::optional<std::string> fault = copy_fault(partial, "integrity_check")) {
            fail(partial, *fault);
        }
    } catch (...) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        fs::remove(partial_journal, ignored);
        throw;
    }
    fs::rename(partial, copy);
    sync_folder(copy.parent_path());
}

std::mutex& folder_mutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace backup_copies
