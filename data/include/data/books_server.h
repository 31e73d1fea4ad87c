// The books on a PostgreSQL server, which several counters share: the setting that names it, the
// making of its tables, and the start's checks of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/database.h"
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
};
// Makes the books' tables at the newest version, with the version's own table, in the database the
// connection string names, in one transaction. Refused (std::runtime_error, nothing made) when the
// database already holds any of the program's tables.
ServerInitialized init_server(const std::string& url);

// The start on a server: its tables are there, of a version this program keeps (SchemaVersionError for a
// newer one), and laid out as the program lays them out (SchemaError naming the first difference).
Connection open_server_books();
void check_server_schema(Connection& connection);
