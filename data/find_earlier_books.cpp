/*
 * Looks for a sign that books were kept here before, and returns it with the newest restorable
 * backup copy, or nothing when there is no sign. A completed setup wizard counts first. Failing
 * that, a given database is searched for rows, and without one a leftover SQLite journal is looked
 * for. A backup copy without a fault is the last resort.
 */
#include <algorithm>
#include <filesystem>
#include <string>

#include "data/data_root.h"
#include "data/lost_books.h"
#include "data/settings_file.h"

namespace fs = std::filesystem;

namespace {

bool setup_wizard_completed() {
    // symlink_status does not follow links, so a settings link whose target is gone still counts
    // as present and goes on to the check below.
    if (!fs::exists(fs::symlink_status(settings_path()))) {
        return false;
    }
    check_settings_file();
    return !value_boolean(get_value_setting("Launch Program Setup Wizard"));
}

// SQLite's own journal of a write cut short, left beside the file.
bool journal_left_beside() {
    constexpr const char* suffixes[] = {"-journal", "-wal"};
    return std::any_of(std::begin(suffixes), std::end(suffixes), [](const char* suffix) {
        return fs::exists(fs::symlink_status(database_path() + suffix));
    });
}

std::string quoted_name(const std::string& name) {
    std::string quoted = "\"";
    for (const char character : name) {
        quoted += character;
        if (character == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// The sign that the database's own tables give: entries in its journal, else rows in any other table.
std::optional<std::string> rows_held(Connection& database) {
    // An underscore matches any character in LIKE, so it is escaped to leave out just the names
    // that begin with sqlite_. The comparison in ORDER BY is 1 for Journal and 0 for the others,
    // so descending order puts Journal first.
    Statement tables = database.prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY name = 'Journal' DESC, name");
    std::optional<std::string> sign;
    while (!sign && tables.step()) {
        const std::string name = value_text(tables.column(0));
        // A table name cannot be bound as a parameter, so it is quoted into the text. EXISTS needs
        // only one row, which keeps this quick on large tables.
        Statement rows = database.prepare("SELECT EXISTS (SELECT 1 FROM " + quoted_name(name) + ")");
        rows.step();
        if (rows.column(0) == Value{std::int64_t{1}}) {
            sign = name == "Journal" ? "its journal holds entries" : "its table \"" + name + "\" holds rows";
        }
    }
    return sign;
}

}  // namespace

std::optional<EarlierBooks> find_earlier_books(Connection* database) {
    std::optional<std::string> sign;
    if (setup_wizard_completed()) {
        sign = "the setup wizard was completed";
    } else if (database == nullptr && journal_left_beside()) {
        sign = "a journal of the database is left beside it";
    } else if (database != nullptr) {
        sign = rows_held(*database);
    }
    // The copies are listed even when a sign is already known, because the result also names the
    // newest restorable one.
    const std::vector<BackupListing> listing = list_backup_copies();
    if (!sign &&
        std::any_of(listing.begin(), listing.end(), [](const BackupListing& copy) { return !copy.fault; })) {
        sign = "a sound copy of the database is in " + backups_folder_path();
    }
    if (!sign) {
        return std::nullopt;
    }
    return EarlierBooks{*sign, get_newest_restorable_copy(listing)};
}
