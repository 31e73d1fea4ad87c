#include "data/data.h"
#include "data/database.h"

bool authenticate_user(const std::string& username, const std::string& password) {
    std::string stored;
    {
        // The connection is closed before the slow hash check, so no lock is held meanwhile.
        Connection connection;
        Statement statement =
            connection.prepare(R"sql(SELECT "Password" FROM Users WHERE "Username" = ?1)sql");
        statement.bind(1, username);
        if (!statement.step()) {
            return false;
        }
        const Value value = statement.column(0);
        const auto* text = std::get_if<std::string>(&value);
        if (text == nullptr) {
            return false;
        }
        stored = *text;
    }
    return verify_password(password, stored);
}
