// The rules of the Welcome window's user log-in: which input is missing, and whether the account may open.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {

struct LogInInput {
    std::string username;
    std::string password;
    bool operator==(const LogInInput&) const = default;
};

enum class LogInField { username, password };

struct LogInCheck {
    std::vector<std::string> triggers;  // in the order found: the password's first
    LogInInput shown;                   // what the inputs hold afterwards: a blank username emptied
    std::optional<LogInField> focus;    // the topmost input that failed
};

// A username of spaces is blank; a password of spaces is a password, and only an empty one is missing.
LogInCheck check_log_in(const LogInInput& typed);

// A username holding a refused character (text_rules.h) names no account that registration makes, so it is
// refused as invalid credentials before the password is tried or counted, unless an account made before
// that rule holds it: its user still logs in. username_exists is asked only about such a username.
bool is_refused_log_in_username(const std::string& username,
                                const std::function<bool(const std::string&)>& username_exists);

enum class AccountAccess { open, debt_exceeded, locked };

// Debt is refused first, so a locked user in debt learns to pay the tab. The limit is compared at the cent
// the user sees: a balance that shows as -$30.00 is at a limit of $30.00, even when sums of prices left it a
// hair below. The lock is asked only about a user within the limit.
AccountAccess check_account(double balance, double max_user_debt, const std::function<bool()>& is_locked);

}  // namespace forms
