#include "data/data.h"
#include "data/rows.h"

namespace {

// The table shows flags as "True" or "False"; any non-zero value counts as set.
std::string flag_text(const Value& value) {
    const auto* number = std::get_if<std::int64_t>(&value);
    return number != nullptr && *number != 0 ? "True" : "False";
}

}  // namespace

// clean_users rows: First Name, Last Name, Username, Locked, Ask Log Out, Search Mode, Balance.
Rows format_users_admin(const Rows& rows) {
    check_row_width(rows, 7, "format_users_admin");
    Rows formatted = rows;
    for (Row& row : formatted) {
        row[3] = flag_text(row[3]);
        row[4] = flag_text(row[4]);
        row[6] = format_money_value(row[6]);
    }
    return formatted;
}
