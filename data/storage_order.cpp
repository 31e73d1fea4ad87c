/*
 * Picks the ordering column: rowid for file books, otherwise the quoted Username or the table's
 * first column.
 */
#include <string>

#include "data/schema.h"

std::string storage_order(const TableSchema& table) {
    if (books_form() == BooksForm::file) {
        return "rowid";
    }
    const std::string_view key = table.name == "Users" ? std::string_view("Username") : table.columns.front();
    return "\"" + std::string(key) + "\"";
}
