#include "data/data.h"
#include "data/database.h"
#include "data/password_hash.h"

void clear_failed_attempts(std::string_view subject) {
    Connection connection;
    Statement statement = connection.prepare(R"sql(DELETE FROM Attempts WHERE "Key" = ?1)sql");
    statement.bind(1, attempt_key(subject));
    statement.step();
}
