#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/books_server.h"
#include "data/data_root.h"
#include "data/lost_books.h"
#include "data/schema.h"

namespace fs = std::filesystem;

namespace {

std::vector<const TableSchema*> every_table() {
    std::vector<const TableSchema*> tables;
    tables.reserve(database_tables.size());
    for (const TableSchema& table : database_tables) {
        tables.push_back(&table);
    }
    return tables;
}

bool holds_nothing(Connection& connection) {
    Statement any = connection.prepare("SELECT NOT EXISTS (SELECT 1 FROM sqlite_master)");
    any.step();
    return any.column(0) == Value{std::int64_t{1}};
}

}  // namespace

Connection open_books() {
    if (books_form() == BooksForm::server) {
        return open_server_books();
    }
    const std::string path = database_path();
    std::optional<LostPart> lost;
    if (!fs::exists(fs::symlink_status(path))) {
        lost = LostPart::database;
    } else if (fs::is_regular_file(path) && fs::file_size(path) == 0) {
        lost = LostPart::empty_database;
    }
    if (lost) {
        // Decided before SQLite first reads the file: on an empty one it would delete a journal left
        // beside it, which is one of the signs.
        if (std::optional<EarlierBooks> earlier = find_earlier_books(nullptr)) {
            throw LostBooksError(*lost, {}, std::move(earlier->sign), std::move(earlier->copy));
        }
        Connection connection(Connection::Open::create);
        create_tables(connection, every_table());
        return connection;
    }
    Connection connection;
    const std::int64_t version = get_schema_version(connection);
    if (version < 0 || version > schema_version) {
        throw SchemaVersionError(version, schema_version);
    }
    // The tables of its own version that a database lacks: those every copy holds are lost books where
    // anything shows they were kept; the others are made, by the upgrade for an older database.
    const std::vector<const TableSchema*> missing =
        get_missing_tables(connection, schema_versions[static_cast<std::size_t>(version)].tables);
    std::vector<std::string> lost_tables;
    for (const TableSchema* table : missing) {
        if (table->in_every_copy) {
            lost_tables.emplace_back(table->name);
        }
    }
    if (!lost_tables.empty()) {
        if (std::optional<EarlierBooks> earlier = find_earlier_books(&connection)) {
            throw LostBooksError(LostPart::tables, std::move(lost_tables), std::move(earlier->sign),
                                 std::move(earlier->copy));
        }
    }
    if (version == schema_version) {
        create_tables(connection, missing);
        return connection;
    }
    if (holds_nothing(connection)) {
        create_tables(connection, every_table());  // new after all: made at the newest version at once
        return connection;
    }
    upgrade_database(connection, version);
    return connection;
}
