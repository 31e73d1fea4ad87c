#include <algorithm>
#include <numeric>
#include <vector>

#include "data/flat_rows.h"

void sort_flat_rows_by_number(FlatRows& rows, std::size_t column) {
    // Compared as Values compare, so that a missing or unusual ID sorts where it did among Rows.
    const auto before = [&rows, column](std::uint32_t left, std::uint32_t right) {
        if (rows.holds_kind(left, column) && rows.holds_kind(right, column)) {
            return rows.whole_number(left, column) < rows.whole_number(right, column);
        }
        return rows.value(left, column) < rows.value(right, column);
    };
    std::vector<std::uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    if (!std::is_sorted(order.begin(), order.end(), before)) {
        std::stable_sort(order.begin(), order.end(), before);
        rows.set_order(std::move(order));
    }
}
