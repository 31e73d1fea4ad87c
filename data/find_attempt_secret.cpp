/*
 * Reads the stored secret from the row with ID 1. A missing row gives nullopt, while a value that
 * is not a blob of exactly attempt_secret_bytes throws, so a damaged secret is not mistaken for an
 * absent one.
 */
#include <stdexcept>
#include <variant>

#include "attempt_secret.h"

std::optional<Blob> find_attempt_secret(Connection& connection) {
    Statement statement = connection.prepare(R"sql(SELECT "Secret" FROM "Attempt Secret" WHERE "ID" = 1)sql");
    if (!statement.step()) {
        return std::nullopt;
    }
    const Value secret = statement.column(0);
    const auto* bytes = std::get_if<Blob>(&secret);
    if (bytes == nullptr || bytes->size() != attempt_secret_bytes) {
        throw std::runtime_error("The Attempt Secret in " + database_path() + " is not " +
                                 std::to_string(attempt_secret_bytes) + " bytes");
    }
    return *bytes;
}
