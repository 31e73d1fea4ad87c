// What the cashier reads when the program ends through the crash log: plain words first, the program's
// own message for the details, and where the log is.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "app/crash_log.h"
#include "data/books_server.h"
#include "data/data_root.h"
#include "data/database.h"
#include "data/lost_books.h"
#include "data/schema.h"
#include "data/settings_file.h"
#include "ui/window.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* damaged_words = "The database file is damaged.";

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

// Where the cashier finds the files, whatever folder the program was started from.
std::string absolute_text(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute.lexically_normal()).string();
}

// The copy to put back and the command that does it, or that there is none.
std::string restore_advice(const std::optional<RestorableCopy>& copy) {
    if (!copy) {
        return "There is no sound copy of the database in " + absolute_text(backups_folder_path()) +
               " to put back.";
    }
    return "The newest sound copy is \"" + copy->path.filename().string() + "\" in " +
           absolute_text(copy->path.parent_path()) + ". To put it back, run this in " +
           absolute_text(fs::absolute(data_root()).parent_path()) + ", then start the program again:\n" +
           "tuckbook --restore " + copy->day;
}

std::optional<RestorableCopy> newest_copy() {
    try {
        return get_newest_restorable_copy();
    } catch (...) {
        return std::nullopt;  // the failure's own message still goes out
    }
}

// SQLite's message with the database named by its whole path, then the copy to put back.
std::string damaged_details(const std::string& message) {
    std::string details = message;
    const std::string relative = database_path() + ": ";
    if (details.starts_with(relative)) {
        details = absolute_text(database_path()) + ": " + details.substr(relative.size());
    }
    return details + "\n\n" + restore_advice(newest_copy());
}

Kind lost_books_kind(const LostBooksError& error) {
    const std::string database = absolute_text(database_path());
    std::string words;
    std::string missing;
    switch (error.lost()) {
        case LostPart::database:
            words = "The database is missing.";
            missing = database + " does not exist";
            break;
        case LostPart::empty_database:
            words = "The database is missing: its file is empty.";
            missing = database + " is empty";
            break;
        case LostPart::tables: {
            const std::string tables = join_table_names(error.tables());
            const bool one = error.tables().size() == 1;
            words = (one ? "The table " : "The tables ") + tables + (one ? " is" : " are") +
                    " missing from the database.";
            missing = database + " has no " + (one ? "table " : "tables ") + tables;
            break;
        }
    }
    return {words, missing + ", yet this Data folder kept books before: " + error.sign() +
                       ". No empty books were made in their place.\n\n" + restore_advice(error.copy())};
}

std::string database_words(const DatabaseError& error) {
    switch (error.code() & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return damaged_words;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return "The database file could not be opened for writing.";
        default:
            return "The database could not be read or written.";
    }
}

// A failure the program has no words for may still come from a damaged database (a check of its copy that
// fails, a read deep in a window): the file itself is asked.
Kind unknown_kind(const std::string& details) {
    std::optional<std::string> damage;
    try {
        damage = get_database_damage();
    } catch (...) {
    }
    if (damage) {
        return {damaged_words,
                damaged_details(details + "\n\n" + absolute_text(database_path()) + ": " + *damage)};
    }
    return {"The program met a failure it could not get past.", details};
}

Kind kind_of(const std::exception& error) {
    if (is_disk_full(error)) {
        return {"The disk is full.", "Free some space on the disk, then start the program again."};
    }
    if (const auto* unreachable = dynamic_cast<const ServerUnreachableError*>(&error)) {
        return {
            "The books' server could not be reached.",
            "The server (" + unreachable->server() +
                ") did not let the program in: " + unreachable->reason() +
                "\n\nCheck that the server runs and that this computer reaches it, then start the program "
                "again."};
    }
    if (dynamic_cast<const DatabaseUrlError*>(&error) != nullptr) {
        return {"The setting \"" + std::string(database_url_setting) + "\" cannot be used.", error.what()};
    }
    if (const auto* lost = dynamic_cast<const LostBooksError*>(&error)) {
        return lost_books_kind(*lost);
    }
    if (const auto* version = dynamic_cast<const SchemaVersionError*>(&error)) {
        return {version->found() < 0 ? "The database is of a version no program writes."
                                     : "The database is of a newer version than this program.",
                error.what()};
    }
    if (dynamic_cast<const SchemaError*>(&error) != nullptr) {
        return {"The database's tables are not the ones this program keeps.", error.what()};
    }
    if (const auto* database = dynamic_cast<const DatabaseError*>(&error)) {
        const std::string words = database_words(*database);
        return {words, words == damaged_words ? damaged_details(error.what()) : error.what()};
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
    return unknown_kind(error.what());
}

Kind kind_of(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return kind_of(error);
    } catch (...) {
        return unknown_kind("(no message)");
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
