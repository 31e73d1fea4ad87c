#include "data/data.h"
#include "data/database.h"

Rows get_data_users() {
    Connection connection;
    // The list never shows the password hashes, and the window reads the list again at every Save: the
    // hash's place in each row is left empty.
    Statement statement = connection.prepare(
        R"sql(SELECT "First Name", "Last Name", "Username", NULL, "Locked", "Ask Log Out", "Search Mode", "Balance" FROM Users ORDER BY rowid)sql");
    return statement.rows();
}
