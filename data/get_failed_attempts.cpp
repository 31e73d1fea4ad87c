/*
 * Reads how many attempts have failed for a subject and when the last one did, under a key made
 * from the subject and a stored secret.
 */
#include "attempt_secret.h"
#include "data/data.h"
#include "data/database.h"
#include "data/password_hash.h"

FailedAttempts get_failed_attempts(std::string_view subject) {
    Connection connection;
    const std::optional<Blob> secret = find_attempt_secret(connection);
    // With no secret there is no key to look up, so the answer is the same default as for a
    // subject without a row.
    if (!secret) {
        return {};
    }
    Statement statement =
        connection.prepare(R"sql(SELECT "Failures", "Last Failure" FROM Attempts WHERE "Key" = ?1)sql");
    statement.bind(1, attempt_key(subject, *secret));
    if (!statement.step()) {
        return {};
    }
    return {.failures = value_whole_number(statement.column(0)),
            .last_failure_ms = value_whole_number(statement.column(1))};
}
