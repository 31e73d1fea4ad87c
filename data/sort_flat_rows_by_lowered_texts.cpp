#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/flat_rows.h"

// Every row's lowered texts in one buffer, each ended where the next begins, so that a million rows make
// one allocation rather than three each.
void sort_flat_rows_by_lowered_texts(FlatRows& rows, std::span<const std::size_t> columns) {
    const std::size_t width = columns.size();
    std::size_t bytes = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const std::size_t column : columns) {
            bytes += rows.text(row, column).size();
        }
    }
    std::string keys;
    keys.reserve(bytes);
    std::vector<std::uint32_t> ends;
    ends.reserve(rows.size() * width);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const std::size_t column : columns) {
            const std::string_view text = rows.text(row, column);
            // Most names are ASCII, lowered here byte by byte without a string of their own.
            if (std::all_of(text.begin(), text.end(), [](char byte) { return (byte & 0x80) == 0; })) {
                for (const char byte : text) {
                    keys.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte);
                }
            } else {
                keys += lower_text(text);
            }
            if (keys.size() > std::numeric_limits<std::uint32_t>::max()) {
                throw std::length_error("the names outgrow their offsets");
            }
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
