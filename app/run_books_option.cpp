#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "data/books_server.h"
#include "data/data.h"
#include "data/data_root.h"
#include "data/journal.h"
#include "data/ledger.h"
#include "data/schema.h"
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

// The options read an existing database: none is ever created by asking about it. Books on a server are
// there whenever it answers.
void require_database() {
    if (books_form() == BooksForm::file && !std::filesystem::is_regular_file(database_path())) {
        throw std::runtime_error(database_path() + " does not exist");
    }
}

[[noreturn]] void throw_errno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// An export for standard output waits in a temporary file (removed as soon as it is made) until the read
// is over: a reader of the pipe that stops, a pager left open, would otherwise hold the database's read
// lock, and the running program's next write would wait for it in vain. The memory stays flat all the same.
class SpoolFile {
  public:
    SpoolFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tuckbook-export-XXXXXX").string();
        descriptor_ = mkostemp(pattern.data(), O_CLOEXEC);
        if (descriptor_ < 0) {
            throw_errno("cannot make a temporary file in " + std::filesystem::temp_directory_path().string());
        }
        unlink(pattern.c_str());
    }
    ~SpoolFile() { close(descriptor_); }
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    void write(std::string_view piece) {
        while (!piece.empty()) {
            const ssize_t written = ::write(descriptor_, piece.data(), piece.size());
            if (written < 0 && errno != EINTR) {
                throw_errno("cannot write a temporary file");
            }
            piece.remove_prefix(written > 0 ? static_cast<std::size_t>(written) : 0);
        }
    }

    void copy_to(std::ostream& out) {
        std::vector<char> piece(std::size_t{64} * 1024);
        for (off_t offset = 0;;) {
            const ssize_t count = pread(descriptor_, piece.data(), piece.size(), offset);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                throw_errno("cannot read a temporary file");
            }
            if (count == 0 || !out.write(piece.data(), count)) {
                return;  // a failure of standard output is reported once the option is done
            }
            offset += count;
        }
    }

  private:
    int descriptor_ = -1;
};

using ExportWriter = std::function<std::size_t(const CsvOutput& output)>;

// The file, or standard output for "-": then the CSV is all that is written there. The file is written as
// the rows are read and put in place once whole.
void write_export(const std::string& file, const ExportWriter& write, std::ostream& out) {
    if (file == "-") {
        SpoolFile spool;
        write([&spool](std::string_view piece) { spool.write(piece); });
        spool.copy_to(out);
        return;
    }
    FileReplacing target(file);
    const std::size_t rows = write([&target](std::string_view piece) { target.write(piece); });
    target.commit();
    out << rows << (rows == 1 ? " row" : " rows") << " written to " << file << "\n";
}

// The History window's texts of each row, newest first, with its ID first (the refunds and the journal
// name rows by it) and where the row stands last.
void export_history(const std::string& file, std::ostream& out) {
    require_database();
    write_export(file, write_history_ledger_csv, out);
}

// Money and whole numbers are the program's own text, however they begin ("-$28.25", "-3"): a
// spreadsheet reads them as the numbers they are. Anything else in a value may have been typed.
bool is_program_number(std::string_view text) {
    const std::string_view digits = text.substr(text.starts_with('-') ? 1 : 0);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos) {
        return true;
    }
    // Money text always begins so: anything else is told without the cost of a refused amount.
    if (!digits.starts_with('$')) {
        return false;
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
std::size_t write_journal_csv(const CsvOutput& output) {
    CsvWriter writer(output);
    for (const char* heading : {"ID", "Date", "Time", "Who", "Action", "Subject", "Old Value", "New Value"}) {
        writer.field(heading);
    }
    writer.end_line();
    constexpr std::size_t who = 3;
    constexpr std::size_t subject = 5;
    std::size_t rows = 0;
    std::string scratch;
    read_data_journal([&](std::span<const ValueView> entry) {
        for (std::size_t column = 0; column < entry.size(); ++column) {
            const std::string_view text = history_cell_text(entry[column], scratch);
            writer.field(text, [&] {
                return column == who || column == subject || (column > subject && !is_program_number(text));
            });
        }
        writer.end_line();
        ++rows;
    });
    writer.finish();
    return rows;
}

void export_journal(const std::string& file, std::ostream& out) {
    require_database();
    write_export(file, write_journal_csv, out);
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

// The server's books in a new database, for the counters that will share them.
void initialize_server(const std::string& url, std::ostream& out) {
    const ServerInitialized made = init_server(url);
    out << "The books' tables, at version " << schema_version << ", were made on the server (" << made.server
        << ").\n";
}

// The copies and the check are of the Data folder's file; a counter on a server leaves them to it.
void refuse_on_server(std::string_view option) {
    if (books_form() == BooksForm::server) {
        throw std::runtime_error(std::string(option) +
                                 " works on the Data folder's file, and the setting \"" +
                                 std::string(database_url_setting) + "\" in " + settings_path() +
                                 " keeps these books on a server");
    }
}

int run_books_option(std::string_view option, const std::string& value, std::ostream& out,
                     std::ostream& error) {
    bool sound = true;
    try {
        if (option == "--init-server") {
            initialize_server(value, out);
            out.flush();
            return out ? 0 : 1;
        }
        // The books the program would open: the file, or the server the settings name. Settings that cannot
        // be read name no server, and the file is read as before; the start reports them.
        try {
            choose_books();
        } catch (const DatabaseUrlError&) {
            throw;
        } catch (const SettingsError&) {
        }
        if (option != "--export-history" && option != "--export-journal") {
            refuse_on_server(option);
        }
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
