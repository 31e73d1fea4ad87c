#include <algorithm>
#include <cstdint>
#include <tuple>

#include "data/data.h"
#include "data/rows.h"

namespace {

// The lower-cased texts are compared by their bytes, which for UTF-8 is the order of the character codes.
std::string lower_case(const Value& value) {
    const std::string* name = std::get_if<std::string>(&value);
    return name == nullptr ? std::string{} : lower_text(*name);
}

struct SortKey {
    std::string first, last, username;
    bool operator<(const SortKey& other) const {
        return std::tie(first, last, username) < std::tie(other.first, other.last, other.username);
    }
};

}  // namespace

Rows clean_users(const Rows& rows) {
    return clean_users(Rows(rows));
}

// Users rows: First Name, Last Name, Username, Password, Locked, Ask Log Out, Search Mode, Balance
// -> the same without Password, sorted by the lower-cased names and then the lower-cased username.
// With 10,000 users this runs at every Save: the keys are sorted by their positions, and every value is
// moved once, straight to its place.
Rows clean_users(Rows&& rows) {
    check_row_width(rows, 8, "clean_users");
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    for (const Row& row : rows) {
        keys.push_back({lower_case(row[0]), lower_case(row[1]), lower_case(row[2])});
    }
    std::vector<std::uint32_t> order(rows.size());
    for (std::uint32_t position = 0; position < order.size(); ++position) {
        order[position] = position;
    }
    const auto by_key = [&keys](std::uint32_t left, std::uint32_t right) { return keys[left] < keys[right]; };
    if (!std::is_sorted(order.begin(), order.end(), by_key)) {
        std::stable_sort(order.begin(), order.end(), by_key);
    }
    Rows cleaned;
    cleaned.reserve(rows.size());
    for (const std::uint32_t position : order) {
        Row& row = rows[position];
        cleaned.push_back(Row{std::move(row[0]), std::move(row[1]), std::move(row[2]), std::move(row[4]),
                              std::move(row[5]), std::move(row[6]), std::move(row[7])});
    }
    return cleaned;
}
