#include <string>

#include "data/data.h"
#include "data/database.h"
#include "data/schema.h"
#include "data/table_layouts.h"

namespace {

// The Store's columns straight from SQLite, in its layout's order and sorted by ID there: the Store opens
// on every log-in, and reading the other columns only to drop them and sort again costs a third of it.
const std::string& store_columns_by_id() {
    static const std::string select = [] {
        const TableSchema& schema = find_table_schema(table_layout::store.table);
        std::string text = "SELECT ";
        std::string_view separator;
        for (const std::size_t position : table_layout::store.schema_positions()) {
            text += separator;
            text += "\"" + std::string(schema.columns[position]) + "\"";
            separator = ", ";
        }
        return text + R"sql( FROM Items ORDER BY "ID", rowid)sql";
    }();
    return select;
}

// The server keeps no order of insertion; one ID is never held twice.
const std::string& server_store_columns_by_id() {
    static const std::string select = [] {
        std::string text = store_columns_by_id();
        text.resize(text.size() - std::string_view(", rowid").size());
        return text;
    }();
    return select;
}

}  // namespace

Rows get_data_items_store() {
    Connection connection;
    Statement statement = connection.prepare(books_form() == BooksForm::file ? store_columns_by_id()
                                                                             : server_store_columns_by_id());
    return statement.rows();
}
