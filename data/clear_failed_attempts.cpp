#include "attempt_secret.h"
#include "data/data.h"
#include "data/database.h"
#include "data/password_hash.h"

void clear_failed_attempts(std::span<const std::string> subjects) {
    in_transaction([&] {
        Connection connection;
        // Without a secret no row is keyed with one, so there is none of these subjects to clear.
        const std::optional<Blob> secret = find_attempt_secret(connection);
        if (!secret) {
            return;
        }
        Statement statement = connection.prepare(R"sql(DELETE FROM Attempts WHERE "Key" = ?1)sql");
        for (const std::string& subject : subjects) {
            statement.reset();
            statement.bind(1, attempt_key(subject, *secret));
            statement.step();
        }
    });
}

void clear_failed_attempts(std::string_view subject) {
    const std::string subjects[] = {std::string(subject)};
    clear_failed_attempts(subjects);
}
