// Password checks that slow down guessing: after a few wrong tries in a row for the same password, each
// further try waits longer, counted in the database so that a restart does not start the count again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/popups.h"

// One count of wrong tries in a row that a check adds to and waits on, with the tries it lets through free.
struct AttemptCount {
    std::string subject;
    std::int64_t free_tries = 0;
};

// Checks a password with `is_right`, unless tries are paused on any of the counts: then the password is
// not checked at all, so that even the right one is refused meanwhile, and the longest wait is given. A
// right password starts every count again; a wrong one adds to each; an empty one is no guess and does
// neither.
PasswordAnswer check_password_attempt(const std::vector<AttemptCount>& counts, const std::string& typed,
                                      const std::function<bool(const std::string&)>& is_right);
// The same with the one count of `subject` ("admin", or "user:" and the username).
PasswordAnswer check_password_attempt(std::string_view subject, const std::string& typed,
                                      const std::function<bool(const std::string&)>& is_right);

// The subject of a user's password: the username exactly as typed.
std::string user_attempt_subject(const std::string& username);
// The subject of the log-ins at this counter, whatever username each one names.
inline constexpr std::string_view counter_attempt_subject = "counter";
// What a user's log-in counts on: the username's own tries, and the counter's across all usernames, so
// that trying a few passwords on each of many names gets slow as well.
std::vector<AttemptCount> user_log_in_counts(const std::string& username);
