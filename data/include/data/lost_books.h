// Books that were kept before are never begun anew: a start that finds the database, or one of the tables
// every copy holds, missing where anything shows that the books existed refuses to go on, writes nothing,
// and names the copy to put back.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/ledger.h"

// A sound copy in Backups that `tuckbook --restore DAY` puts back.
struct RestorableCopy {
    std::filesystem::path path;
    std::string day;  // YYYY-MM-DD
};

// The newest day whose copy --restore would take (the day's own copy, else its latest copy before a change)
// is sound, with that copy; none when the listing holds no such copy. Listing Backups opens every copy to
// check it.
std::optional<RestorableCopy> get_newest_restorable_copy(
    const std::vector<BackupListing>& listing = list_backup_copies());

// What the database lacks when a start would have to make the books anew.
enum class LostPart { database, empty_database, tables };

// A start refused because the books it would make anew existed before. The message names what is missing,
// what shows the books existed, and the copy to put back with its command.
class LostBooksError : public std::runtime_error {
  public:
    LostBooksError(LostPart lost, std::vector<std::string> tables, std::string sign,
                   std::optional<RestorableCopy> copy);
    LostPart lost() const noexcept { return lost_; }
    const std::vector<std::string>& tables() const noexcept { return tables_; }  // when LostPart::tables
    const std::string& sign() const noexcept { return sign_; }  // "the setup wizard was completed", ...
    const std::optional<RestorableCopy>& copy() const noexcept { return copy_; }

  private:
    LostPart lost_;
    std::vector<std::string> tables_;
    std::string sign_;
    std::optional<RestorableCopy> copy_;
};

// The tables named, quoted and joined for a sentence: "Users", "Users" and "Items", "Users", "Items" and
// "History".
std::string join_table_names(const std::vector<std::string>& tables);

// What shows that the Data folder kept books before, for a start that finds the database file missing or
// empty (`database` none) or missing tables (`database` open on it): the settings' setup wizard completed,
// a journal (left beside the file, or entries in its Journal table), rows in any of its tables, or a sound
// copy in Backups; with the newest copy to put back. None on a true first start. Reads only; a settings
// file that cannot be read throws SettingsError, as the start's check of it would.
struct EarlierBooks {
    std::string sign;
    std::optional<RestorableCopy> copy;
};
std::optional<EarlierBooks> find_earlier_books(Connection* database);

// The database as a start uses it: opened once, for the table checks and their creation. The file is made
// only on a true first start, at the newest version; the tables it lacks are made in one transaction (a
// brand-new database first gets auto_vacuum = INCREMENTAL). Where a table every copy holds, or the file
// itself, is missing although find_earlier_books finds signs of earlier books, throws LostBooksError and
// has made and written nothing. A database of a version newer than the program's throws
// SchemaVersionError (data/schema.h) having written nothing; one of an earlier version is upgraded
// (upgrade_database). A database of the newest version with every table is only read.
Connection open_books();

// SQLite's verdict on Database.db when its integrity check fails (its first line) or it is not a database;
// none when it is sound or cannot be opened at all. Reads only; never throws.
std::optional<std::string> get_database_damage();
