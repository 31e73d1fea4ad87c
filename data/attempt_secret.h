// The secret that keys the hashes in Attempts, kept in the database's Attempt Secret table, so that a key
// tells nothing without the database it came from.
#pragma once

#include <optional>

#include "data/data.h"
#include "data/database.h"

inline constexpr std::size_t attempt_secret_bytes = 32;

// The database's secret, or none while no wrong try has been stored in it yet.
std::optional<Blob> find_attempt_secret(Connection& connection);

// The secret, made from random bytes when there is none yet; called inside the transaction that first keys
// a row with it. The rows Attempts held until then were keyed without a secret (a hash of the typed text
// alone, which can be guessed) and are removed as it is made.
Blob init_attempt_secret(Connection& connection);
