#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/command_line.h"
#include "data/data.h"
#include "data/data_root.h"
#include "data/journal.h"
#include "data/ledger.h"
#include "windows/history_csv.h"

namespace {

// Holds the Data folder while it lives, as the program does while it runs.
class FolderHeld {
  public:
    FolderHeld() {
        if (!std::filesystem::is_directory(data_root())) {
            throw std::runtime_error(data_root().string() + " does not exist");
        }
        if (!lock_data_folder()) {
            throw std::runtime_error("the program is running on " + data_root().string() +
                                     "; close it first");
        }
    }
    ~FolderHeld() { unlock_data_folder(); }
    FolderHeld(const FolderHeld&) = delete;
    FolderHeld& operator=(const FolderHeld&) = delete;
};

// The options read an existing database: none is ever created by asking about it.
void require_database() {
    if (!std::filesystem::is_regular_file(database_path())) {
        throw std::runtime_error(database_path() + " does not exist");
    }
}

const char* place_text(LedgerPlace place) {
    switch (place) {
        case LedgerPlace::archived:
            return "Archived";
        case LedgerPlace::deleted:
            return "Deleted";
        case LedgerPlace::current:
            break;
    }
    return "Current";
}

// The file, or standard output for "-": then the CSV is all that is written there.
void write_export(const std::string& file, const std::string& contents, std::size_t rows, std::ostream& out) {
    if (file == "-") {
        out << contents;
        return;
    }
    write_file_replacing(file, contents);
    out << rows << (rows == 1 ? " row" : " rows") << " written to " << file << "\n";
}

// The History window's texts of each row, newest first, with its ID first (the refunds and the journal
// name rows by it) and where the row stands last.
void export_history(const std::string& file, std::ostream& out) {
    require_database();
    LedgerRows ledger = get_history_ledger();
    Rows shown = format_history_admin(std::move(ledger.rows));  // newest first, the ID last
    HistoryTableRows rows;
    rows.reserve(shown.size());
    for (std::size_t index = 0; index < shown.size(); ++index) {
        std::vector<std::string>& texts = rows.emplace_back();
        Row& row = shown[index];
        for (Value& value : row) {
            if (const auto* number = std::get_if<std::int64_t>(&value)) {
                texts.push_back(std::to_string(*number));
            } else if (auto* text = std::get_if<std::string>(&value)) {
                texts.push_back(std::move(*text));
            } else {
                texts.push_back(get_marker_empty());
            }
        }
        std::rotate(texts.rbegin(), texts.rbegin() + 1, texts.rend());  // the ID to the front
        texts.emplace_back(place_text(ledger.places[ledger.places.size() - 1 - index]));
    }
    write_export(file, format_history_csv(rows, "ID", "Status"), rows.size(), out);
}

// Money and whole numbers are the program's own text, however they begin ("-$28.25", "-3"): a
// spreadsheet reads them as the numbers they are. Anything else in a value may have been typed.
bool is_program_number(const std::string& text) {
    const std::string_view digits = std::string_view(text).substr(text.starts_with('-') ? 1 : 0);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos) {
        return true;
    }
    try {
        return convert_money(convert_money(text)) == text;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

// The journal, newest first, in the History export's form with its ID first. The names, subjects and the
// values people typed are guarded as History's typed cells are; the date, time and action are the
// program's own, and so are the money and numbers among the values.
void export_journal(const std::string& file, std::ostream& out) {
    require_database();
    const Rows journal = get_data_journal();
    HistoryTableRows rows;
    rows.reserve(journal.size());
    for (const Row& entry : journal) {
        std::vector<std::string>& texts = rows.emplace_back();
        for (const Value& value : entry) {
            if (const auto* number = std::get_if<std::int64_t>(&value)) {
                texts.push_back(std::to_string(*number));
            } else {
                const auto* text = std::get_if<std::string>(&value);
                texts.push_back(text != nullptr ? *text : get_marker_empty());
            }
        }
    }
    const std::vector<std::string> headings{"ID",     "Date",    "Time",      "Who",
                                            "Action", "Subject", "Old Value", "New Value"};
    constexpr std::size_t who = 3;
    constexpr std::size_t subject = 5;
    const auto typed = [&](std::size_t row, std::size_t column) {
        return column == who || column == subject ||
               (column > subject && !is_program_number(rows[row][column]));
    };
    write_export(file, format_table_csv(headings, rows, typed), rows.size(), out);
}

bool check(std::ostream& out, std::ostream& error) {
    require_database();
    const DatabaseCheck result = check_database_file();
    out << "Database version: " << result.version;
    if (result.version >= 0 && result.version < result.program_version) {
        out << ", older than this program's " << result.program_version
            << ": the next start upgrades it, after a copy into " << backups_folder_path();
    }
    out << '\n';
    for (const auto& [table, count] : result.row_counts) {
        out << table << ": " << count << (count == 1 ? " row" : " rows") << '\n';
    }
    for (const std::string& table : result.not_yet_made) {
        out << table << ": none yet, made at the next start\n";
    }
    for (const std::string& fault : result.faults) {
        error << "tuckbook: " << fault << '\n';
    }
    if (result.faults.empty()) {
        out << "The database is sound.\n";
    }
    return result.faults.empty();
}

// The backup options print their paths whole: the installed launcher changes into the data folder, so a
// path from there means nothing where the user stands. Every path into Data is absolute while it lives.
class AbsoluteDataRoot {
  public:
    AbsoluteDataRoot() : before_(data_root()) {
        set_data_root(std::filesystem::absolute(before_).lexically_normal());
    }
    ~AbsoluteDataRoot() { set_data_root(before_); }
    AbsoluteDataRoot(const AbsoluteDataRoot&) = delete;
    AbsoluteDataRoot& operator=(const AbsoluteDataRoot&) = delete;

  private:
    std::filesystem::path before_;
};

void list_backups(std::ostream& out) {
    const std::vector<BackupListing> listing = list_backup_copies();
    if (listing.empty()) {
        out << "There are no backups in " << backups_folder_path() << ".\n";
    }
    for (const BackupListing& copy : listing) {
        out << copy.path.string();
        if (copy.fault) {
            out << " (damaged: " << *copy.fault << ')';
        }
        out << '\n';
    }
}

// Only with the Data folder to itself: a running program would go on writing to the file put aside. A
// database that is missing or damaged is what a restore is for.
void restore(const std::string& day, std::ostream& out) {
    const FolderHeld held;
    const std::optional<std::filesystem::path> aside =
        restore_backup_copy(day, std::chrono::system_clock::now());
    if (aside) {
        out << "The database was set aside as " << aside->string() << " and the backup of " << day
            << " put in its place.\n";
    } else {
        out << "There was no database to set aside; the backup of " << day << " was put in its place.\n";
    }
}

}  // namespace

int run_books_option(std::string_view option, const std::string& value, std::ostream& out,
                     std::ostream& error) {
    bool sound = true;
    try {
        if (option == "--export-history") {
            export_history(value, out);
        } else if (option == "--export-journal") {
            export_journal(value, out);
        } else if (option == "--check") {
            sound = check(out, error);
        } else {
            const AbsoluteDataRoot absolute;
            if (option == "--backup") {
                // Reading like the others, so a running program is no obstacle.
                require_database();
                out << backup_database_now(std::chrono::system_clock::now()).string() << '\n';
            } else if (option == "--list-backups") {
                list_backups(out);
            } else {
                restore(value, out);
            }
        }
    } catch (const std::exception& failure) {
        std::string line = failure.what();
        std::replace(line.begin(), line.end(), '\n', ' ');  // one line, whatever the message
        error << "tuckbook: " << line << '\n';
        return 1;
    }
    out.flush();
    if (!out) {
        // A full disk or a closed pipe behind standard output: the export or report is not whole.
        error << "tuckbook: standard output could not be written\n";
        return 1;
    }
    return sound ? 0 : 1;
}
