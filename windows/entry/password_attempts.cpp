#include "entry/password_attempts.h"

#include <algorithm>

#include "data/data.h"
#include "forms/attempt_rules.h"

PasswordAnswer check_password_attempt(const std::vector<AttemptCount>& counts, const std::string& typed,
                                      const std::function<bool(const std::string&)>& is_right) {
    std::vector<FailedAttempts> before;
    before.reserve(counts.size());
    for (const AttemptCount& count : counts) {
        before.push_back(get_failed_attempts(count.subject));
    }
    const std::int64_t now = attempt_clock_ms();
    // A failure dated after now is from before the clock was set back: dated now, the wait runs from here
    // and ends when it says, instead of once the clock has caught up again.
    if (std::any_of(before.begin(), before.end(),
                    [now](const FailedAttempts& failed) { return failed.last_failure_ms > now; })) {
        clamp_failed_attempts(now);
    }
    std::int64_t wait_seconds = 0;
    for (std::size_t index = 0; index < counts.size(); ++index) {
        const forms::AttemptGate gate = forms::check_attempt(
            before[index].failures, before[index].last_failure_ms, now, counts[index].free_tries);
        wait_seconds = std::max(wait_seconds, gate.seconds_left);
    }
    if (wait_seconds > 0) {
        return {.verdict = PasswordAnswer::Verdict::wait, .wait_seconds = wait_seconds};
    }
    std::vector<std::string> subjects;
    subjects.reserve(counts.size());
    for (const AttemptCount& count : counts) {
        subjects.push_back(count.subject);
    }
    if (is_right(typed)) {
        if (std::any_of(before.begin(), before.end(),
                        [](const FailedAttempts& failed) { return failed.failures != 0; })) {
            clear_failed_attempts(subjects);
        }
        return {.verdict = PasswordAnswer::Verdict::accepted};
    }
    if (!typed.empty()) {
        // Timed after the check, which may take a while, so the wait runs from the answer.
        add_failed_attempt(subjects, attempt_clock_ms());
    }
    return {.verdict = PasswordAnswer::Verdict::wrong};
}

PasswordAnswer check_password_attempt(std::string_view subject, const std::string& typed,
                                      const std::function<bool(const std::string&)>& is_right) {
    return check_password_attempt({{.subject = std::string(subject), .free_tries = forms::free_attempts}},
                                  typed, is_right);
}

std::string user_attempt_subject(const std::string& username) {
    return "user:" + username;
}

std::vector<AttemptCount> user_log_in_counts(const std::string& username) {
    return {{.subject = user_attempt_subject(username), .free_tries = forms::free_attempts},
            {.subject = std::string(counter_attempt_subject), .free_tries = forms::free_counter_attempts}};
}
