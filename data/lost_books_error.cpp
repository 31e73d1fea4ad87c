/*
 * Builds the text of a LostBooksError: what is missing, the sign that books were kept before, and
 * either the command that restores the newest sound copy or the folder that holds none.
 */
#include <utility>

#include "data/data_root.h"
#include "data/lost_books.h"

namespace {

std::string what_is_missing(LostPart lost, const std::vector<std::string>& tables) {
    switch (lost) {
        case LostPart::database:
            return database_path() + " does not exist";
        case LostPart::empty_database:
            return database_path() + " is empty";
        case LostPart::tables:
            break;
    }
    // One table reads: has no table "Users"; two read: has no tables "Users" and "Items".
    return database_path() + " has no table" + (tables.size() == 1 ? " " : "s ") + join_table_names(tables);
}

std::string message(LostPart lost, const std::vector<std::string>& tables, const std::string& sign,
                    const std::optional<RestorableCopy>& copy) {
    std::string text = what_is_missing(lost, tables) + ", yet this Data folder kept books before (" + sign +
                       "); nothing was made in their place. ";
    if (copy) {
        text += "The newest sound copy is " + copy->path.string() + ": tuckbook --restore " + copy->day +
                " puts it back.";
    } else {
        text += "There is no sound copy in " + backups_folder_path() + " to put back.";
    }
    return text;
}

}  // namespace

// The base class is initialised first, so message reads the arguments while they are still whole;
// the moves into the members come after it.
LostBooksError::LostBooksError(LostPart lost, std::vector<std::string> tables, std::string sign,
                               std::optional<RestorableCopy> copy)
    : std::runtime_error(message(lost, tables, sign, copy)),
      lost_(lost),
      tables_(std::move(tables)),
      sign_(std::move(sign)),
      copy_(std::move(copy)) {}
