#include "data/data.h"
#include "data/database.h"

void clamp_failed_attempts(std::int64_t now_ms) {
    Connection connection;
    // One statement in autocommit mode: every row is moved or none.
    Statement statement =
        connection.prepare(R"sql(UPDATE Attempts SET "Last Failure" = ?1 WHERE "Last Failure" > ?1)sql");
    statement.bind(1, now_ms);
    statement.step();
}
