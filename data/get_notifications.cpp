/*
 * Reads one user's notifications with all their columns, by priority and then by ID.
 */
#include "data/data.h"
#include "data/database.h"

Rows get_notifications(const std::string& username) {
    Connection connection;
    Statement statement = connection.prepare(
        R"sql(SELECT * FROM Notifications WHERE "Username" = ?1 ORDER BY "Priority", "ID")sql");
    statement.bind(1, username);
    return statement.rows();
}
