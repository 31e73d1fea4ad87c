#include <optional>
#include <string>

#include "data/data.h"
#include "data/database.h"
#include "data/schema.h"

namespace {

// The list never shows the password hashes, and the window reads the list again at every Save: the
// hash's place in each row is left empty.
constexpr const char* users_without_hashes =
    R"sql(SELECT "First Name", "Last Name", "Username", NULL, "Locked", "Ask Log Out", "Search Mode", "Balance" FROM Users)sql";

}  // namespace

Rows get_data_users() {
    Connection connection;
    Statement statement = connection.prepare(std::string(users_without_hashes) + " ORDER BY " +
                                             storage_order(find_table_schema("Users")));
    return statement.rows();
}

std::optional<Row> get_data_user(const std::string& username) {
    Connection connection;
    Statement statement =
        connection.prepare(std::string(users_without_hashes) + R"sql( WHERE "Username" = ?1)sql");
    statement.bind(1, Value{username});
    if (!statement.step()) {
        return std::nullopt;
    }
    return statement.row();
}
