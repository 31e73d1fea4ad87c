#include <algorithm>

#include "data/rows.h"

void sort_rows_by_identifier(Rows& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& left, const Row& right) { return left[0] < right[0]; });
}
