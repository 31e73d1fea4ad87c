#include <string>

#include "data/data.h"
#include "data/database.h"
#include "data/schema.h"

namespace {

// The lists never show pictures, and 2,000 stored pictures take far longer to read than the rest of
// the list: every column is read in its stored order, the picture's place in each row left empty.
const std::string& items_without_pictures() {
    static const std::string select = [] {
        std::string text = "SELECT ";
        std::string_view separator;
        for (const std::string_view column : find_table_schema("Items").columns) {
            text += separator;
            text += column == "Image" ? std::string("NULL") : "\"" + std::string(column) + "\"";
            separator = ", ";
        }
        return text + " FROM Items";
    }();
    return select;
}

}  // namespace

Rows get_data_items() {
    Connection connection;
    Statement statement = connection.prepare(items_without_pictures() + " ORDER BY " +
                                             storage_order(find_table_schema("Items")));
    return statement.rows();
}

std::optional<Row> get_data_item(std::int64_t identifier) {
    Connection connection;
    Statement statement = connection.prepare(items_without_pictures() + R"sql( WHERE "ID" = ?1)sql");
    statement.bind(1, Value{identifier});
    if (!statement.step()) {
        return std::nullopt;
    }
    return statement.row();
}
