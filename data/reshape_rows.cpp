#include <algorithm>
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

namespace {

// How far the positions turn a row of their own length to the left, or positions.size() when they do not.
std::size_t rotation_of(std::span<const std::size_t> positions) {
    const std::size_t count = positions.size();
    const std::size_t turn = count == 0 ? 0 : positions[0];
    for (std::size_t index = 0; index < count; ++index) {
        if (positions[index] != (index + turn) % count) {
            return count;
        }
    }
    return turn;
}

}  // namespace

// The Items window reshapes every item at each Save and the History window 20,000 rows at its opening:
// a row is never allocated afresh, a row that only turns is rotated, and each row is formatted while it is
// at hand (a second pass over 20,000 rows doubles the time).
void reshape_rows(Rows& rows, std::span<const std::size_t> positions,
                  std::span<const LayoutColumn> formatted_as) {
    bool in_place = true;
    for (std::size_t index = 0; index < positions.size(); ++index) {
        in_place = in_place && positions[index] == index;
    }
    const std::size_t turn = rotation_of(positions);
    std::vector<Value> moved(positions.size());
    for (Row& row : rows) {
        if (turn < positions.size() && row.size() == positions.size()) {
            std::rotate(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(turn), row.end());
        } else if (!in_place) {
            for (std::size_t index = 0; index < positions.size(); ++index) {
                moved[index] = std::move(row[positions[index]]);
            }
            std::move(moved.begin(), moved.end(), row.begin());
        }
        row.resize(positions.size());
        if (!formatted_as.empty()) {
            format_shown_values(row, formatted_as);
        }
    }
}
