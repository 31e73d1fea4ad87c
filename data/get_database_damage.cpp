/*
 * Asks SQLite whether the database file is damaged and gives its first message if so. A missing
 * file, or a failure that does not itself mean damage, gives nullopt, so no answer is not proof of
 * a sound file.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "data/data_root.h"
#include "data/lost_books.h"

namespace {

struct Closer {
    void operator()(sqlite3* database) const noexcept { sqlite3_close_v2(database); }
};
struct Finalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};

bool is_damage(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX, 779, masks to
    // 11, SQLITE_CORRUPT.
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

}  // namespace

std::optional<std::string> get_database_damage() {
    // Read-only and on a handle of its own: asked while the program ends, it must neither make a file nor
    // join anything in progress.
    if (!std::filesystem::is_regular_file(database_path())) {
        return std::nullopt;
    }
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(database_path().c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the code is checked, because SQLite usually hands out a handle even when
    // opening fails, and it must be closed.
    const std::unique_ptr<sqlite3, Closer> database(opened);
    if (code != SQLITE_OK) {
        return std::nullopt;
    }
    sqlite3_extended_result_codes(database.get(), 1);
    sqlite3_stmt* prepared = nullptr;
    int result = sqlite3_prepare_v2(database.get(), "PRAGMA integrity_check", -1, &prepared, nullptr);
    // Declared after the database, so the statement is finalized before its connection closes.
    const std::unique_ptr<sqlite3_stmt, Finalizer> check(prepared);
    if (result == SQLITE_OK) {
        result = sqlite3_step(check.get());
    }
    if (result == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict == nullptr || std::string(verdict) == "ok") {
            return std::nullopt;
        }
        return std::string(verdict);
    }
    // Damage can also stop the check itself, and then arrives as an error code instead of a row.
    if (is_damage(result)) {
        return std::string(sqlite3_errmsg(database.get()));
    }
    return std::nullopt;
}
