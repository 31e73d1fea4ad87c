#include "attempt_secret.h"
#include "data/data.h"
#include "data/database.h"
#include "data/password_hash.h"

void add_failed_attempt(std::span<const std::string> subjects, std::int64_t now_ms) {
    // One transaction: every count and its time are stored together or not at all, and the secret with
    // the first rows it keys.
    in_transaction([&] {
        Connection connection;
        const Blob secret = init_attempt_secret(connection);
        Statement statement = connection.prepare(
            R"sql(INSERT INTO Attempts ("Key", "Failures", "Last Failure") VALUES (?1, 1, ?2)
                  ON CONFLICT ("Key") DO UPDATE SET "Failures" = Attempts."Failures" + 1, "Last Failure" = ?2)sql");
        for (const std::string& subject : subjects) {
            statement.reset();
            statement.bind(1, attempt_key(subject, secret));
            statement.bind(2, now_ms);
            statement.step();
        }
    });
}

void add_failed_attempt(std::string_view subject, std::int64_t now_ms) {
    const std::string subjects[] = {std::string(subject)};
    add_failed_attempt(subjects, now_ms);
}
