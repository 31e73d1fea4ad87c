/*
 * Adds an item under the lowest free ID and the lowest free default name, and returns that ID. The
 * two searches and the insert run in one transaction, committed last.
 */
#include <string>
#include <unordered_set>
#include <utility>

#include "data/data.h"
#include "data/database.h"

std::int64_t append_items() {
    Connection connection;
    Transaction transaction(connection);

    std::unordered_set<std::int64_t> identifiers;
    Statement read_identifiers = connection.prepare(R"sql(SELECT "ID" FROM Items)sql");
    while (read_identifiers.step()) {
        const Value value = read_identifiers.column(0);
        if (const auto* taken = std::get_if<std::int64_t>(&value)) {
            identifiers.insert(*taken);
        }
    }
    // Gaps are filled: with IDs 1, 2 and 4 taken the loop stops at 3, and an empty table gives 1.
    std::int64_t identifier = 1;
    while (identifiers.contains(identifier)) {
        ++identifier;
    }

    std::unordered_set<std::string> names;
    Statement read_names = connection.prepare(R"sql(SELECT "Name" FROM Items)sql");
    while (read_names.step()) {
        Value value = read_names.column(0);
        if (auto* taken = std::get_if<std::string>(&value)) {
            names.insert(std::move(*taken));
        }
    }
    // Counted apart from the ID, so item 3 may well be named "New Item 1" when no other item holds
    // that name.
    std::int64_t number = 1;
    while (names.contains("New Item " + std::to_string(number))) {
        ++number;
    }

    Statement insert = connection.prepare(R"sql(INSERT INTO Items ("ID", "Name") VALUES (?1, ?2))sql");
    insert.bind(1, identifier);
    insert.bind(2, "New Item " + std::to_string(number));
    insert.step();
    transaction.commit();
    return identifier;
}
