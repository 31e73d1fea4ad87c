/*
 * Backs up the books kept on a server by running pg_dump, and examines such a copy later. The dump
 * is limited to the books' tables, each named with the schema that the connection reports as
 * current. A copy is judged in two steps: a cheap look at its first bytes, then a full read by
 * pg_restore.
 */
#include <fstream>
#include <string>
#include <vector>

#include "backup_copies.h"
#include "data/schema.h"
#include "run_program.h"
#include "server_backups.h"

namespace fs = std::filesystem;

namespace {

// A quote inside the name is doubled, as SQL requires within a quoted identifier: a"b becomes
// "a""b".
std::string quoted_name(std::string_view name) {
    std::string made = "\"";
    for (const char character : name) {
        made += character;
        if (character == '"') {
            made += '"';
        }
    }
    return made + "\"";
}

}  // namespace

std::string quoted_server_schema(Connection& connection) {
    Statement schema = connection.prepare("SELECT current_schema()");
    schema.step();
    return quoted_name(value_text(schema.column(0)));
}

bool dump_server_books(const fs::path& file, const std::stop_token& stop) {
    std::string schema;
    {
        // Only the schema's name is needed from this connection, so the block ends it before
        // pg_dump runs with a connection of its own.
        Connection connection;
        schema = quoted_server_schema(connection);
    }
    // The tables by name, in quotes, so that pg_dump reads nothing in them as a pattern; the database's
    // other schemas and objects are not the books'.
    std::vector<std::string> arguments{"pg_dump", "--format=custom", "--no-password",
                                       "--file=" + file.string(), "--dbname=" + books_server()};
    for (const TableSchema& table : database_tables) {
        arguments.push_back("--table=" + schema + "." + quoted_name(table.name));
    }
    arguments.push_back("--table=" + schema + ".\"Schema Version\"");
    // With --no-password, pg_dump fails instead of waiting at a prompt, and the timeout limits its
    // wait for a connection to 10 seconds.
    const ProgramRun run = run_program(arguments, {"PGCONNECT_TIMEOUT=10"}, stop);
    // Tested before the status, so that a dump stopped on request returns false and is not thrown
    // as a failed backup.
    if (run.stopped) {
        return false;
    }
    if (run.status != 0) {
        // A full disk is recognised by the wording of the error output, as the exit status alone
        // does not tell it from other failures.
        const bool full = run.error.find("No space left") != std::string::npos;
        throw backup_copies::BackupError(
            "The backup " + file.string() + " could not be made: " +
                (run.error.empty() ? "pg_dump ended with status " + std::to_string(run.status) : run.error),
            full ? BackupFault::disk_full : BackupFault::other);
    }
    return true;
}

bool server_dump_looks_whole(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::string magic(5, '\0');
    // The read fails on a missing file or one shorter than five bytes, so these also give false.
    return stream.read(magic.data(), static_cast<std::streamsize>(magic.size())) && magic == "PGDMP";
}

std::optional<std::string> server_dump_fault(const fs::path& file) {
    if (!server_dump_looks_whole(file)) {
        return "it is not a copy made by pg_dump";
    }
    // Read to its end as a restore would read it, into nothing: a copy cut short or overwritten fails.
    const ProgramRun run = run_program({"pg_restore", "--file=/dev/null", file.string()});
    if (run.status != 0) {
        return "pg_restore could not read it: " + run.error;
    }
    return std::nullopt;
}
