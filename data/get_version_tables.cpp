/*
 * Gathers the tables listed from index version onward, one per name; version 2 starts at
 * versions[2].
 */
#include <algorithm>

#include "data/schema.h"

std::vector<TableSchema> get_version_tables(std::int64_t version, std::span<const SchemaVersion> versions) {
    std::vector<TableSchema> tables;
    for (std::size_t later = static_cast<std::size_t>(version); later < versions.size(); ++later) {
        for (const TableSchema& table : versions[later].tables) {
            // The earliest entry of a name wins; later ones are skipped.
            if (std::none_of(tables.begin(), tables.end(),
                             [&](const TableSchema& kept) { return kept.name == table.name; })) {
                tables.push_back(table);
            }
        }
    }
    return tables;
}
