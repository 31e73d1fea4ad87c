// Password checks that slow down guessing: after a few wrong tries in a row for the same password, each
// further try waits longer, counted in the database so that a restart does not start the count again.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/popups.h"

// Checks a password of `subject` ("admin", or "user:" and the username) with `is_right`, unless tries of it
// are paused: then the password is not checked at all, so that even the right one is refused meanwhile.
// A right password starts the count again; a wrong one adds to it; an empty one is no guess and does
// neither.
PasswordAnswer check_password_attempt(std::string_view subject, const std::string& typed,
                                      const std::function<bool(const std::string&)>& is_right);

// The subject of a user's password: the username exactly as typed.
std::string user_attempt_subject(const std::string& username);
