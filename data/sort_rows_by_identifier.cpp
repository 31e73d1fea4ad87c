#include <algorithm>

#include "data/rows.h"

// The rows come in the order they were stored, which is usually the order of their IDs already.
void sort_rows_by_identifier(Rows& rows) {
    const auto by_identifier = [](const Row& left, const Row& right) { return left[0] < right[0]; };
    if (!std::is_sorted(rows.begin(), rows.end(), by_identifier)) {
        std::stable_sort(rows.begin(), rows.end(), by_identifier);
    }
}
