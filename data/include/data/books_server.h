// The books on a PostgreSQL server, which several counters share: the setting that names it, the
// making of its tables, and the start's checks of them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/database.h"
#include "data/schema.h"
#include "data/settings_file.h"

// The optional setting that names the server: a libpq connection string, as a URI
// (postgresql://user@host/database?sslmode=verify-full) or as key=value pairs. Absent or empty, the books
// are the Data folder's file. The program reads it and never writes it.
inline constexpr std::string_view database_url_setting = "Database URL";

// A connection string the program will not use: one it cannot read, or one that holds a password, which
// would then lie in the settings file for anyone who can read it. The password belongs in libpq's own
// places: ~/.pgpass (mode 0600), a service file, or a client certificate.
class DatabaseUrlError : public SettingsError {
  public:
    using SettingsError::SettingsError;
};

// Checks a connection string before anything connects with it (libpq's own reading of it, whatever its
// form), naming `source` (the setting, or the command line) in the failure; never repeats the string.
void check_database_url(const std::string& url, std::string_view source);

// The connection string the settings file names, checked, or none for the file: read at start, before the
// books are opened. A file that is missing yet names nothing.
std::optional<std::string> read_database_url();

// Reads the setting and chooses the books' form for the whole run (choose_books_server).
void choose_books();

// What --init-server found and made.
struct ServerInitialized {
    std::string server;  // "host H, port P, database D"
    // The version the books were of when they were brought up to the newest; none when they were made.
    std::optional<std::int64_t> upgraded_from{};
};
// Makes the books' tables at the newest version, with the version's own table and the shared settings
// (seeded_shared_settings), in the database the connection string names, in one transaction. Books of an
// older version there are upgraded instead: each version's server_steps in turn, the version written, the
// shared settings seeded where the upgrade made their table, and the result checked as a start checks it,
// all in one transaction (run by the role that owns the tables). Refused (std::runtime_error, nothing
// made) when the database holds books of this version or any other table of the program's, and
// (SchemaVersionError) when it holds a newer program's.
ServerInitialized init_server(const std::string& url);

// What --copy-database-to copied: the server, and each table's rows.
struct DatabaseCopied {
    std::string server;  // "host H, port P, database D"
    std::vector<std::pair<std::string, std::int64_t>> row_counts{};
};
// Copies the Data folder's file, every table whole (pictures byte for byte), into the books on the server
// the connection string names, made by init_server and holding no rows yet, in one transaction with a
// journal entry "Database Copied". The server's counted IDs go on after the file's. Before the commit the
// rows of every table and the sums the books stand on (balances, stock, pictures' bytes, History's totals
// and profits, the archive's totals) are compared on both sides; any difference, a database that holds
// rows, or a file of another version is refused (std::runtime_error) with nothing written.
DatabaseCopied copy_database_to_server(const std::string& url);

// Books on a server older than this program: the start refuses them, naming the command that upgrades them.
class ServerSchemaOlderError : public SchemaError {
  public:
    using SchemaError::SchemaError;
};

// The start on a server: its tables are there, of the version this program keeps (SchemaVersionError for
// a newer one, ServerSchemaOlderError for an older one), and laid out as the program lays them out
// (SchemaError naming the first difference).
Connection open_server_books();
void check_server_schema(Connection& connection);

// The settings that govern the books, which every counter of a server shares: kept in the server's
// "Settings" table while the books are there, in Settings.yaml otherwise. Everything else of the settings
// file (the server's URL, the setup wizard, "Counter Name") is the counter's own. Shared keys left in a
// counter's file from its days on the file are ignored while it uses a server.
inline constexpr std::array<std::string_view, 5> shared_settings{
    "Admin Password", "Guest Mode Enabled", "Max User Debt", "Idle Log Out Minutes", "Idle Admin Minutes"};
bool is_shared_setting(std::string_view setting);
// A shared setting that the server lacks or holds a value of that the program cannot work with.
class SharedSettingError : public SettingsError {
  public:
    using SettingsError::SettingsError;
};
// Whether this setting is read from and written to the server now: a shared one while the books are there.
bool is_setting_on_server(std::string_view setting);

// The value the server holds now for a shared setting, or none when it holds none (an optional key). A
// value that is not one the settings file could hold throws SettingsError naming the server's table.
std::optional<SettingValue> read_shared_setting(Connection& connection, std::string_view setting);
// Stores the shared settings on the server, on the caller's connection and inside its transaction.
void write_shared_settings(Connection& connection,
                           const std::vector<std::pair<std::string, SettingValue>>& settings);
// Every shared setting the server must hold is there, with the type the program works with; SettingsError
// naming the key otherwise.
void check_shared_settings(Connection& connection);
// What a server's shared settings begin as: the values of this computer's settings file where it has one
// (each checked as the start checks it), else the defaults; the optional idle limits only where the file
// gives them.
std::vector<std::pair<std::string, SettingValue>> seeded_shared_settings();
