#include "data/data.h"
#include "data/database.h"
#include "data/password_hash.h"

void add_failed_attempt(std::string_view subject, std::int64_t now_ms) {
    Connection connection;
    // One statement in autocommit mode: the count and its time are stored together or not at all.
    Statement statement = connection.prepare(
        R"sql(INSERT INTO Attempts ("Key", "Failures", "Last Failure") VALUES (?1, 1, ?2)
              ON CONFLICT ("Key") DO UPDATE SET "Failures" = "Failures" + 1, "Last Failure" = ?2)sql");
    statement.bind(1, attempt_key(subject));
    statement.bind(2, now_ms);
    statement.step();
}
