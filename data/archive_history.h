// Moving History rows into History Archive: the same ID and values, then whether the administrator deleted
// the row and when. Both run on the caller's connection, inside the caller's transaction.
#pragma once

#include <cstdint>
#include <vector>

#include "data/data.h"
#include "data/database.h"

// The rows older than the newest `kept`; returns how many were moved.
std::int64_t archive_older_history(Connection& connection, std::int64_t kept);
// The rows with these IDs, marked deleted by the administrator; an ID that no row has is passed over.
// Returns the IDs of the rows moved, in the order given.
std::vector<std::int64_t> archive_deleted_history(Connection& connection,
                                                  const std::vector<Value>& identifiers);
