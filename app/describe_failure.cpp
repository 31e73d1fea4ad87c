// What the cashier reads when the program ends through the crash log: plain words first, the program's
// own message for the details, and where the log is.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "app/crash_log.h"
#include "data/database.h"
#include "data/schema.h"
#include "data/settings_file.h"
#include "ui/window.h"

namespace {

struct Kind {
    std::string words;
    std::string details;
};

bool is_no_space(const std::error_code& code) {
    return code == std::errc::no_space_on_device;
}

// A full disk, whichever way it was reported: SQLite's own code, a system call's error, or the text of
// one passed on in a message (the settings writer and the backup name the reason they were given).
bool is_disk_full(const std::exception& error) {
    if (const auto* database = dynamic_cast<const DatabaseError*>(&error)) {
        return (database->code() & 0xff) == SQLITE_FULL;
    }
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        return is_no_space(system->code());
    }
    const std::string_view message = error.what();
    return message.find(std::strerror(ENOSPC)) != std::string_view::npos ||
           message.find(sqlite3_errstr(SQLITE_FULL)) != std::string_view::npos;
}

std::string database_words(const DatabaseError& error) {
    switch (error.code() & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "The database file is damaged.";
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return "The database file could not be opened for writing.";
        default:
            return "The database could not be read or written.";
    }
}

Kind kind_of(const std::exception& error) {
    if (is_disk_full(error)) {
        return {"The disk is full.", "Free some space on the disk, then start the program again."};
    }
    if (dynamic_cast<const SchemaError*>(&error) != nullptr) {
        return {"The database's tables are not the ones this program keeps.", error.what()};
    }
    if (const auto* database = dynamic_cast<const DatabaseError*>(&error)) {
        return {database_words(*database), error.what()};
    }
    if (dynamic_cast<const SettingsError*>(&error) != nullptr) {
        return {"The settings file is damaged or could not be read or written.", error.what()};
    }
    if (dynamic_cast<const std::system_error*>(&error) != nullptr) {
        return {"A file could not be read or written.", error.what()};
    }
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return {"The computer ran out of memory.", error.what()};
    }
    return {"The program met a failure it could not get past.", error.what()};
}

Kind kind_of(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return kind_of(error);
    } catch (...) {
        return {"The program met a failure it could not get past.", "(no message)"};
    }
}

}  // namespace

FailureMessage describe_failure(const std::exception_ptr& failure,
                                const std::optional<std::filesystem::path>& crash_log) {
    const Kind kind = kind_of(failure);
    std::string text = "Tuckbook has stopped. " + kind.words + "\n\n" + kind.details + "\n\n";
    text += crash_log ? "The crash log is " + crash_log->string() + "."
                      : std::string("The crash log could not be written; the report went to standard error.");
    return {.title = ui::main_title("Program Stopped"), .text = text, .button = "Close"};
}
