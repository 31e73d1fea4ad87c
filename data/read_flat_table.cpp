#include <string>

#include "data/database.h"
#include "data/flat_rows.h"
#include "data/schema.h"

FlatRows read_flat_table(const TableSchema& schema, std::span<const std::size_t> positions) {
    const std::string table = "\"" + std::string(schema.name) + "\"";
    Connection connection;
    // In a file the largest rowid is one step down the b-tree and at least the number of rows there is; a
    // server counts its rows only by reading them all, so there the arrays grow as they are read.
    std::size_t expected = 0;
    if (books_form() == BooksForm::file) {
        Statement largest = connection.prepare("SELECT max(rowid) FROM " + table);
        if (largest.step()) {
            const ValueView largest_rowid = largest.column_view(0);
            if (const auto* number = std::get_if<std::int64_t>(&largest_rowid); number && *number > 0) {
                expected = static_cast<std::size_t>(*number);
            }
        }
    }
    std::string select = "SELECT ";
    std::string_view separator;
    for (const std::size_t position : positions) {
        select += separator;
        select += "\"" + std::string(schema.columns[position]) + "\"";
        separator = ", ";
    }
    Statement statement =
        connection.prepare(select + " FROM " + table + " ORDER BY " + storage_order(schema));
    return read_flat_rows(statement, find_cell_kinds(schema, positions), expected);
}
