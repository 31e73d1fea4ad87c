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

SortKey sort_key(const Value& first, const Value& last, const Value& username) {
    return {lower_case(first), lower_case(last), lower_case(username)};
}

}  // namespace

bool users_sorted_before(const Row& left, const Row& right) {
    constexpr auto& layout = table_layout::users;
    constexpr std::size_t first = layout.position("First Name");
    constexpr std::size_t last = layout.position("Last Name");
    constexpr std::size_t username = layout.position("Username");
    return sort_key(left[first], left[last], left[username]) <
           sort_key(right[first], right[last], right[username]);
}

Rows clean_users(const Rows& rows) {
    return clean_users(Rows(rows));
}

// Users rows as stored -> the Users window's layout, sorted by the lower-cased names and then the
// lower-cased username.
// With 10,000 users this runs at every Save that changes a name: the keys are sorted by their positions,
// and every row is reshaped in place and moved whole.
Rows clean_users(Rows&& rows) {
    constexpr auto& layout = table_layout::users;
    constexpr auto positions = layout.schema_positions();
    constexpr std::size_t first = schema_position(layout.table, "First Name");
    constexpr std::size_t last = schema_position(layout.table, "Last Name");
    constexpr std::size_t username = schema_position(layout.table, "Username");
    check_row_width(rows, find_table_schema(layout.table).columns.size(), "clean_users");
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    for (const Row& row : rows) {
        keys.push_back(sort_key(row[first], row[last], row[username]));
    }
    std::vector<std::uint32_t> order(rows.size());
    for (std::uint32_t position = 0; position < order.size(); ++position) {
        order[position] = position;
    }
    const auto by_key = [&keys](std::uint32_t left, std::uint32_t right) { return keys[left] < keys[right]; };
    if (!std::is_sorted(order.begin(), order.end(), by_key)) {
        std::stable_sort(order.begin(), order.end(), by_key);
    }
    // Each row is reshaped where it is and then moved whole: no row is allocated afresh.
    reshape_rows(rows, positions);
    Rows cleaned;
    cleaned.reserve(rows.size());
    for (const std::uint32_t position : order) {
        cleaned.push_back(std::move(rows[position]));
    }
    return cleaned;
}
