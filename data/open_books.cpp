#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

}  // namespace

Connection open_books() {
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
    const std::vector<const TableSchema*> missing = get_missing_tables(connection);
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
    create_tables(connection, missing);
    return connection;
}
