// Appending a journal entry on a connection the caller holds, inside the caller's own transaction.
#pragma once

#include <cstdint>

#include "data/database.h"
#include "data/journal.h"

std::int64_t append_journal(Connection& connection, const JournalEntry& entry);
// Whether the database has the journal yet (one that the program has not opened since has none).
bool has_journal_table(Connection& connection);
