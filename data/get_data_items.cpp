#include <string>

#include "data/data.h"
#include "data/database.h"

namespace {

// The lists never show pictures, and 2,000 stored pictures take far longer to read than the rest of
// the list: the picture's place in each row is left empty.
constexpr const char* items_without_pictures =
    R"sql(SELECT "ID", "Name", "Price", "Profit", "Stock", "Barcode", NULL FROM Items)sql";

}  // namespace

Rows get_data_items() {
    Connection connection;
    Statement statement = connection.prepare(std::string(items_without_pictures) + " ORDER BY rowid");
    return statement.rows();
}

std::optional<Row> get_data_item(std::int64_t identifier) {
    Connection connection;
    Statement statement =
        connection.prepare(std::string(items_without_pictures) + R"sql( WHERE "ID" = ?1)sql");
    statement.bind(1, Value{identifier});
    if (!statement.step()) {
        return std::nullopt;
    }
    return statement.row();
}
