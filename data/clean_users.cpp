#include <algorithm>
#include <tuple>

#include "data/data.h"
#include "data/rows.h"

namespace {

// The lower-cased texts are compared by their bytes, which for UTF-8 is the order of the character codes.
std::string lower_case(const Value& value) {
    const std::string* name = std::get_if<std::string>(&value);
    return name == nullptr ? std::string{} : lower_text(*name);
}

}  // namespace

// Users rows: First Name, Last Name, Username, Password, Locked, Ask Log Out, Search Mode, Balance
// -> the same without Password, sorted by the lower-cased names and then the lower-cased username.
Rows clean_users(const Rows& rows) {
    check_row_width(rows, 8, "clean_users");
    struct Keyed {
        std::string first, last, username;
        Row row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (const Row& row : rows) {
        keyed.push_back({lower_case(row[0]), lower_case(row[1]), lower_case(row[2]),
                         Row{row[0], row[1], row[2], row[4], row[5], row[6], row[7]}});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& left, const Keyed& right) {
        return std::tie(left.first, left.last, left.username) <
               std::tie(right.first, right.last, right.username);
    });
    Rows cleaned;
    cleaned.reserve(keyed.size());
    for (Keyed& entry : keyed) {
        cleaned.push_back(std::move(entry.row));
    }
    return cleaned;
}
