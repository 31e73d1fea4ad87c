#include <algorithm>

#include "data/rows.h"

// The rows come in the order they were stored, which is usually the order of their IDs already.
void sort_rows_by_identifier(Rows& rows, std::size_t position) {
    const auto by_identifier = [position](const Row& left, const Row& right) {
        return left[position] < right[position];
    };
    if (!std::is_sorted(rows.begin(), rows.end(), by_identifier)) {
        std::stable_sort(rows.begin(), rows.end(), by_identifier);
    }
}
