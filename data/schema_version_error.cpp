/*
 * Builds the exception text for books whose version this program cannot open, and keeps both
 * version numbers with it.
 */
#include <string>

#include "data/data_root.h"
#include "data/database.h"
#include "data/schema.h"

namespace {

std::string message(std::int64_t found, std::int64_t known) {
    const std::string database =
        (books_form() == BooksForm::server ? std::string("The books on the server are")
                                           : database_path() + " is") +
        " of version " + std::to_string(found) + " of the database, ";
    // A found version of -1 with 9 known names the range 0 to 9; any other found version is called
    // newer, so the caller must have found it above the known one.
    if (found < 0) {
        return database + "which no version of the program writes; this program keeps versions 0 to " +
               std::to_string(known);
    }
    return database + "newer than version " + std::to_string(known) +
           ", the newest this program keeps: a newer version of the program wrote it, and only such a one "
           "can open it";
}

}  // namespace

SchemaVersionError::SchemaVersionError(std::int64_t found, std::int64_t known)
    : std::runtime_error(message(found, known)), found_(found), known_(known) {}
