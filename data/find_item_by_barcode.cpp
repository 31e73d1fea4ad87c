/*
 * Looks up the lowest ID among the Items rows with the given barcode, and gives nullopt when no
 * row matches or the ID is not an integer.
 */
#include "data/data.h"
#include "data/database.h"

std::optional<std::int64_t> find_item_by_barcode(const std::string& barcode) {
    Connection connection;
    Statement statement =
        connection.prepare(R"sql(SELECT "ID" FROM Items WHERE "Barcode" = ?1 ORDER BY "ID" LIMIT 1)sql");
    statement.bind(1, Value{barcode});
    if (!statement.step()) {
        return std::nullopt;
    }
    const ValueView id = statement.column_view(0);
    const auto* number = std::get_if<std::int64_t>(&id);
    return number != nullptr ? std::optional<std::int64_t>(*number) : std::nullopt;
}
