#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/flat_rows.h"

namespace {

// A lowered text's bytes as they go into a row's key: the bytes 0 and 1 are written as two bytes (1 1 and
// 1 2) so that the zero byte can end each text. The keys then compare as the texts compare one column after
// another: the code keeps each byte's order, and a text ended sorts before every longer one.
void append_key_bytes(std::string& key, std::string_view lowered) {
    for (const char byte : lowered) {
        if (byte == '\0' || byte == '\1') {
            key.push_back('\1');
            key.push_back(static_cast<char>(byte + 1));
        } else {
            key.push_back(byte);
        }
    }
    key.push_back('\0');
}

}  // namespace

// Every row's key (its lowered texts, each ended) in one buffer, so that a million rows make one
// allocation rather than three each, and a comparison of two rows is one comparison of bytes.
void sort_flat_rows_by_lowered_texts(FlatRows& rows, std::span<const std::size_t> columns) {
    std::size_t bytes = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const std::size_t column : columns) {
            bytes += rows.text(row, column).size() + 1;
        }
    }
    std::string keys;
    keys.reserve(bytes);
    std::vector<std::uint32_t> ends;
    ends.reserve(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const std::size_t column : columns) {
            const std::string_view text = rows.text(row, column);
            // Most names are ASCII without the bytes 0 and 1: copied whole, then lowered where they stand.
            const std::size_t at = keys.size();
            keys.append(text);
            bool plain = true;
            for (std::size_t place = at; place < keys.size(); ++place) {
                char& byte = keys[place];
                if ((byte & 0x80) != 0 || byte == '\0' || byte == '\1') {
                    plain = false;
                    break;
                }
                if (byte >= 'A' && byte <= 'Z') {
                    byte = static_cast<char>(byte - 'A' + 'a');
                }
            }
            if (plain) {
                keys.push_back('\0');
            } else {
                keys.resize(at);
                append_key_bytes(keys, lower_text(text));
            }
        }
        if (keys.size() > std::numeric_limits<std::uint32_t>::max()) {
            throw std::length_error("the names outgrow their offsets");
        }
        ends.push_back(static_cast<std::uint32_t>(keys.size()));
    }
    const auto key = [&keys, &ends](std::uint32_t row) {
        const std::uint32_t begin = row == 0 ? 0 : ends[row - 1];
        return std::string_view(keys).substr(begin, ends[row] - begin);
    };
    const auto before = [&key](std::uint32_t left, std::uint32_t right) { return key(left) < key(right); };
    std::vector<std::uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    if (!std::is_sorted(order.begin(), order.end(), before)) {
        std::stable_sort(order.begin(), order.end(), before);
        rows.set_order(std::move(order));
    }
}
