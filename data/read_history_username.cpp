/*
 * Takes the username out of "First Last (username)": the last " (" opens it, so earlier
 * parentheses belong to the name.
 */
#include "data/refund_rules.h"

std::optional<std::string> read_history_username(const std::string& user) {
    const std::size_t open = user.rfind(" (");
    if (open == std::string::npos || user.size() < open + 4 || user.back() != ')') {
        return std::nullopt;
    }
    return user.substr(open + 2, user.size() - open - 3);
}
