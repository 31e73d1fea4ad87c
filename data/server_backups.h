// The copies of a server's books: pg_dump's custom format, made and put back by pg_dump and pg_restore run
// as programs with the connection string the counters use (which never holds a password: libpq takes it
// from its own places), and the advisory locks by which the counters tell each other they are there.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>

#include "data/database.h"

// Dumps the books' tables (those of the connection's current schema) into `file`, which exists and is
// replaced. Throws backup_copies::BackupError naming what pg_dump said; false when a stop ended it.
bool dump_server_books(const std::filesystem::path& file, const std::stop_token& stop);
// Whether the file starts as pg_dump's custom format does.
bool server_dump_looks_whole(const std::filesystem::path& file);
// Why the file cannot stand for a copy of the books (pg_restore could not read it whole), or none.
std::optional<std::string> server_dump_fault(const std::filesystem::path& file);

// The books' schema on the connection, quoted as SQL and pg_dump name it.
std::string quoted_server_schema(Connection& connection);

// The advisory locks of the books (their second key is hashtext(current_schema())): every counter's
// connection holds the first shared while it is open, so that a restore can tell that none is; the
// second is held by the counter making the day's copy while it makes it.
inline constexpr int counters_lock_key = 0x7475636b;
inline constexpr int daily_copy_lock_key = 0x7475636c;

// The day's copy of a server's books: made by the first counter to start that day, which journals it
// ("Daily Backup Made", naming the copy and where it is) once the copy is whole; a counter that finds
// the entry, or another counter making it, makes none.
void backup_server_books_daily(std::chrono::system_clock::time_point now, const std::stop_token& stop);

// Puts a copy back over the server's books in one transaction (pg_restore --single-transaction), once the
// books as they are have been dumped to `aside`, and journals it. Refused (std::runtime_error, nothing
// changed) while another counter is connected to the books.
void restore_server_books(const std::filesystem::path& copy, const std::filesystem::path& aside);
