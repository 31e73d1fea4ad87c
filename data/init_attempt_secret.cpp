/*
 * Returns the secret already stored, or else draws a random one, stores it under ID 1 and returns
 * it.
 */
#include <sodium.h>

#include "attempt_secret.h"
#include "data/password_hash.h"

Blob init_attempt_secret(Connection& connection) {
    if (std::optional<Blob> secret = find_attempt_secret(connection)) {
        return *std::move(secret);
    }
    init_sodium();
    Blob secret(attempt_secret_bytes);
    randombytes_buf(secret.data(), secret.size());
    // Attempts recorded before this secret existed are cleared before it is stored.
    connection.execute(R"sql(DELETE FROM Attempts)sql");
    Statement statement =
        connection.prepare(R"sql(INSERT INTO "Attempt Secret" ("ID", "Secret") VALUES (1, ?1))sql");
    statement.bind(1, secret);
    statement.step();
    return secret;
}
