// The rules of the Welcome window's user log-in: which input is missing, and whether the account may open.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/decision.h"

namespace forms {

namespace log_in_trigger {
inline constexpr Trigger password_blank{"-PASSWORD_BLANK-"};
inline constexpr Trigger username_blank{"-USERNAME_BLANK-"};
}  // namespace log_in_trigger

// Every trigger of the log-in, and its messages in the order the window shows them.
inline constexpr std::array<Trigger, 2> log_in_triggers{log_in_trigger::password_blank,
                                                        log_in_trigger::username_blank};
inline constexpr std::array<TriggerText, 2> log_in_messages{{
    {log_in_trigger::username_blank, "Incomplete Form", "warning", "Your username must not be left blank."},
    {log_in_trigger::password_blank, "Incomplete Form", "warning", "Your password must not be left blank."},
}};

struct LogInInput {
    std::string username;
    std::string password;
    bool operator==(const LogInInput&) const = default;
};

enum class LogInField { username, password };

struct LogInCheck {
    std::vector<Trigger> triggers;    // in the order found: the password's first
    LogInInput shown;                 // what the inputs hold afterwards: a blank username emptied
    std::optional<LogInField> focus;  // the topmost input that failed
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
