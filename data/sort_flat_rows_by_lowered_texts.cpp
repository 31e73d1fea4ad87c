#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "data/flat_rows.h"

// Every row's lowered texts in one buffer, each ended where the next begins, so that a million rows make
// one allocation rather than three each.
void sort_flat_rows_by_lowered_texts(FlatRows& rows, std::span<const std::size_t> columns) {
    const std::size_t width = columns.size();
    std::string keys;
    std::vector<std::uint32_t> ends;
    ends.reserve(rows.size() * width);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const std::size_t column : columns) {
            keys += lower_text(rows.text(row, column));
            ends.push_back(static_cast<std::uint32_t>(keys.size()));
        }
    }
    const auto key = [&keys, &ends](std::size_t part) {
        const std::uint32_t begin = part == 0 ? 0 : ends[part - 1];
        return std::string_view(keys).substr(begin, ends[part] - begin);
    };
    const auto before = [&key, width](std::uint32_t left, std::uint32_t right) {
        for (std::size_t part = 0; part < width; ++part) {
            const int compared = key(left * width + part).compare(key(right * width + part));
            if (compared != 0) {
                return compared < 0;
            }
        }
        return false;
    };
    std::vector<std::uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    if (!std::is_sorted(order.begin(), order.end(), before)) {
        std::stable_sort(order.begin(), order.end(), before);
        rows.set_order(std::move(order));
    }
}
