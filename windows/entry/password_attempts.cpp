#include "entry/password_attempts.h"

#include "data/data.h"
#include "forms/attempt_rules.h"

PasswordAnswer check_password_attempt(std::string_view subject, const std::string& typed,
                                      const std::function<bool(const std::string&)>& is_right) {
    const FailedAttempts before = get_failed_attempts(subject);
    const forms::AttemptGate gate =
        forms::check_attempt(before.failures, before.last_failure_ms, attempt_clock_ms());
    if (!gate.may_try) {
        return {.verdict = PasswordAnswer::Verdict::wait, .wait_seconds = gate.seconds_left};
    }
    if (is_right(typed)) {
        if (before.failures != 0) {
            clear_failed_attempts(subject);
        }
        return {.verdict = PasswordAnswer::Verdict::accepted};
    }
    if (!typed.empty()) {
        // Timed after the check, which may take a while, so the wait runs from the answer.
        add_failed_attempt(subject, attempt_clock_ms());
    }
    return {.verdict = PasswordAnswer::Verdict::wrong};
}

std::string user_attempt_subject(const std::string& username) {
    return "user:" + username;
}
