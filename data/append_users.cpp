#include "data/data.h"
#include "data/database.h"

void append_users(const std::string& name_first, const std::string& name_last, const std::string& username,
                  const std::string& password) {
    // Hash before opening the connection: the hash takes a while and needs no lock.
    const std::string stored = hash_password(password);
    Connection connection;
    Statement statement = connection.prepare(
        R"sql(INSERT INTO Users ("First Name", "Last Name", "Username", "Password") VALUES (?1, ?2, ?3, ?4))sql");
    statement.bind(1, name_first);
    statement.bind(2, name_last);
    statement.bind(3, username);
    statement.bind(4, stored);
    statement.step();
}
