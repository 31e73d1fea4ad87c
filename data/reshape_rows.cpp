#include <vector>

#include "data/rows.h"

Row pick_values(const Row& row, std::span<const std::size_t> positions) {
    Row picked;
    picked.reserve(positions.size());
    for (const std::size_t position : positions) {
        picked.push_back(row[position]);
    }
    return picked;
}

Row pick_values(Row&& row, std::span<const std::size_t> positions) {
    Row picked;
    picked.reserve(positions.size());
    for (const std::size_t position : positions) {
        picked.push_back(std::move(row[position]));
    }
    return picked;
}

// The Items window reshapes every item at each Save and the History window 20,000 rows at its opening:
// the values are moved through one buffer, and a row is never allocated afresh.
void reshape_rows(Rows& rows, std::span<const std::size_t> positions) {
    bool in_place = true;
    for (std::size_t position = 0; position < positions.size(); ++position) {
        in_place = in_place && positions[position] == position;
    }
    std::vector<Value> moved(positions.size());
    for (Row& row : rows) {
        if (!in_place) {
            for (std::size_t position = 0; position < positions.size(); ++position) {
                moved[position] = std::move(row[positions[position]]);
            }
            std::move(moved.begin(), moved.end(), row.begin());
        }
        row.resize(positions.size());
    }
}
